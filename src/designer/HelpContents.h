#pragma once

class QWidget;

// The Help menu of the designer, the item editor and the settings dialog: the contents of the
// program's help page, or a message saying why it cannot be shown.
void ShowHelpContents(QWidget* window);
