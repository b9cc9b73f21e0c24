#pragma once

#include <QByteArray>
#include <QString>

// The layout of a self-contained show file: the executable, the pictures and sounds in blocks of
// 1025 bytes (the last one filled with zeros), a text directory, and a 34-byte trailer ending in
// the marker line.
namespace ShowLayout {

constexpr qint64 BlockSize = 1025;
constexpr qint64 TrailerLength = 34;
constexpr int MaxItems = 500;
// The trailer gives the directory's position eight digits.
constexpr qint64 MaxDirectoryPosition = 99999999;

// The bytes a file of length bytes occupies: whole blocks.
constexpr qint64 BlockedLength(qint64 length) { return (length + BlockSize - 1) / BlockSize * BlockSize; }

// A number line of the directory: one blank (or the minus sign) before the digits, one after.
QByteArray NumberLine(qint64 value);

// A text line of the directory. Plain text stands as it is; a text that holds a comma or a double
// quote, or begins with a blank, is written in double quotes with each quote doubled, so the
// directory reader gives it back unchanged.
QByteArray TextLine(const QString& text);

// The sound type: the first three characters of the sound's extension, padded with blanks to three.
QByteArray SoundType(const QString& soundPath);

// D and N as 8 digits each, then the marker, each line ending in CR LF.
QByteArray Trailer(qint64 directoryPosition, qint64 itemCount);

}  // namespace ShowLayout
