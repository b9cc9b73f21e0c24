#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Windows Metafiles through libwmf: their size, and their drawing rendered at any pixel size,
// so a metafile stretched to the screen is drawn at the screen's resolution, not blown up. Any
// thread may call these (the show draws on its preloader's thread); calls wait for each other.
namespace Metafile {

// True when the bytes begin like a metafile (placeable header, or a plain memory/disk header).
bool LooksLikeMetafile(const QByteArray& bytes);

// The metafile's own size in twips: from the placeable header at the file's own resolution,
// else from the bounding box of what it draws. Throws PlatformError for a metafile libwmf refuses.
QSize NaturalTwips(const QByteArray& bytes);

// The drawing rendered into pixels × pixels, white where the metafile draws nothing.
QImage Render(const QByteArray& bytes, QSize pixels);

}  // namespace Metafile
