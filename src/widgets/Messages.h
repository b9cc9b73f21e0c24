#pragma once

class QString;
class QWidget;

// The messages the designer, the item editor and the settings dialog share.

// The Help menu: the contents of the program's help page helpFile, or a message saying why it
// cannot be shown ("" when the program has none).
void ShowHelpContents(QWidget* window, const QString& helpFile);

// A failure of the platform, reported the designer's way: "An Error Has Occurred: " and its
// description, an OK button, the application's title.
void ShowErrorMessage(QWidget* window, const QString& description);
