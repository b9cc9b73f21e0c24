#pragma once

#include <QString>

// The settings dialog's rules that need no window.

// The help text of the mode, its lines joined by CR LF.
QString HelperText(bool standAloneMode, qint16 allImages);

// The folder with one separator, then the file name; the file name alone when there is no folder.
QString MakeFullPath(const QString& folder, const QString& fileName);

// Whether the template named on "Done" can be opened.
struct TemplateCheck {
    enum Outcome { Readable, FolderMissing, Unreadable } Result = Readable;
    QString Description;  // for Unreadable: what is wrong, in the user's words
};
TemplateCheck CheckTemplateFile(const QString& path);
