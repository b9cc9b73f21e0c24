#pragma once

#include "core/Brindlewick.h"
#include "picture/PictureFormats.h"

#include <QByteArray>
#include <QString>

// Building the show's slide table from a folder (Folder Mode) or a template (Template Mode).

// The picture patterns of Folder Mode, in the order their files join the playlist: the classic
// six, then the formats of today's picture folders (the one list of the picture layer).
inline const QStringList& FolderPatterns() {
    static const QStringList patterns = PicturePatterns();
    return patterns;
}

// Template Mode without a template to read: when the template path names a folder (as an empty
// ImageListFile does), or a file that is missing from a folder that is there, the show shows that
// folder's pictures instead. Returns the one-line note for the first slide and points folder at
// the folder to list; "" when the template is to be read as usual.
QString TemplateFallback(const Brindlewick::SettingsState& settings, QString& folder);

// The lines that stay on screen when the playlist cannot be read: the product and its version,
// the address of the installed help page (none when there is no page) and the reason, last.
QString LoadFailureText(const QString& description, const QString& helpFile);

// What LoadFiles does in Template Mode when there is no template to read (see TemplateFallback):
// fail as any unreadable template does, or show the pictures of the folder (the show).
enum class MissingTemplate { Fails, ShowsFolder };

// The folder the settings name, with its trailing separator ("" for none).
QString PlaylistFolder(const Brindlewick::SettingsState& settings);

// The playlist that cannot be read: no slides, and Comments(0) holds LoadFailureText.
void ShowLoadFailure(Brindlewick::SlideTable& slides, const QString& description, const QString& helpFile);

// Fills the slide table from the folder (with its subfolders where IncludeSubfolders is 1) or
// template the settings name, on this thread, and returns that folder with its trailing
// separator; the settings stay as they are. On failure the playlist is empty and Comments(0)
// holds LoadFailureText. (The show lists a folder off its thread instead: FilePictures.)
QString LoadFiles(const Brindlewick::SettingsState& settings, Brindlewick::SlideTable& slides, const QString& helpFile,
                  MissingTemplate missing = MissingTemplate::Fails);
