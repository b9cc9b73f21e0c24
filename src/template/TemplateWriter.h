#pragma once

#include "template/TemplateItem.h"

#include <QByteArray>
#include <QString>

// The text of a template: the header line of the sound mode, in Async mode the sound list, then
// one block per item (an empty line and its "IMAGE=" line when it has an image, its "SOUND=" line
// in the Sync modes, its "DISSOLVE=" line, its comment lines). Lines end in CR LF; text is UTF-8.
QByteArray TemplateFileText(const TemplateItems& items, Brindlewick::SoundMode mode);

// Writes the template to path, replacing the file only once the whole text is written, so a save
// that fails half-way leaves the previous template as it was. A failure throws PlatformError.
void WriteTemplate(const TemplateItems& items, Brindlewick::SoundMode mode, const QString& path);
