#pragma once

#include "core/Brindlewick.h"
#include "platform/PictureFormats.h"

#include <QByteArray>
#include <QString>

// Building the show's slide table from a folder (Folder Mode) or a template (Template Mode).

// The picture patterns of Folder Mode, in the order their files join the playlist: the classic
// six, then the formats of today's picture folders (the one list of the picture layer).
inline const QStringList& FolderPatterns() {
    static const QStringList patterns = PicturePatterns();
    return patterns;
}

// The show's reading of template text into the slide table: fields cut at commas and line ends,
// at most 501 slides and, in Async mode, 501 sounds. Bare file names lie in templateFolder.
void ReadShowTemplate(const QByteArray& text, const QString& templateFolder, Brindlewick::SlideTable& slides);

// The four lines that stay on screen when the playlist cannot be read: the product, the maker,
// the address of the installed help page and the reason.
QString LoadFailureText(const QString& description, const QString& helpFile);

// Fills the slide table from the folder or template the settings name, and returns that folder
// with its trailing separator; the settings stay as they are. On failure the playlist is empty and
// Comments(0) holds LoadFailureText.
QString LoadFiles(const Brindlewick::SettingsState& settings, Brindlewick::SlideTable& slides, const QString& helpFile);
