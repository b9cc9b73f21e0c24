#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// When a photo was taken: the camera's EXIF DateTimeOriginal where the file carries one (JPEG,
// TIFF, PNG's eXIf chunk, WebP's EXIF chunk), else the file's modification time. Only the start of
// the file is read, where cameras put it.
namespace PhotoDate {

// How much of a file is read for its EXIF block.
constexpr qint64 HeadBytes = 256 * 1024;

// The DateTimeOriginal in the first bytes of a picture file, as the camera's local time; invalid
// where there is none or it is not a real date.
QDateTime FromHead(const QByteArray& head);

// The date the photo at path was taken, else the file's modification time; invalid for what is
// not a regular file that can be read.
QDateTime Taken(const QString& path);

// An EXIF date as cameras write it ("2019:06:14 09:30:00"); invalid for anything else, the
// all-zero date of a camera without a clock included.
QDateTime ParseExifDate(const QByteArray& text);

}  // namespace PhotoDate
