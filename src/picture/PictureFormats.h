#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The picture files the program shows, by extension: the one list that Folder Mode's patterns, the
// settings dialog's file list, the item editor's file list and the settings dialog's text are made
// from, so that every place offers exactly what the loader reads.
struct PictureFormat {
    const char* Extension;  // lower case, without the dot
    const char* Name;       // the format as users know it, for the settings dialog's text
    // Qt's reader of it, by Qt's format name; empty when only the program's own decoder reads it.
    const char* QtReader;
    // Read by a decoder of the program's own (libjpeg-turbo, libwmf, libheif), also where Qt has one.
    bool OwnDecoder;
};

// Folder Mode lists its patterns in this order: the classic six first, then the formats of
// today's picture folders.
const std::vector<PictureFormat>& PictureFormats();

// "*.gif", "*.jpe", ...: one pattern an extension, in the list's order.
QStringList PicturePatterns();
// The same patterns as one file-list pattern: "*.gif;*.jpe;...".
QString PicturePatternList();
// "GIF, JPEG, ... and ICO": each format's name once, in the list's order.
QString PictureFormatNames();
