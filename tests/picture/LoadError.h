#pragma once

#include "core/PlatformError.h"
#include "picture/Picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QtEndian>

#include <gtest/gtest.h>

// What loading the picture at path for a box of drawSize (none: its natural size) is refused
// with, as the user would read it; empty when it loads.
inline QString ErrorOf(const QString& path, QSize drawSize = {}) {
    try {
        LoadPicture(path, drawSize, 15, 15);
    } catch (const PlatformError& e) {
        return e.Description;
    }
    return QString();
}

// A JPEG of image with an EXIF orientation, written by Qt and given an APP1 segment.
inline QByteArray WithOrientation(const QImage& image, int orientation) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "jpeg", 95));
    // "Exif\0\0", a big-endian TIFF header, one IFD entry: Orientation (0x0112), SHORT, count 1, value.
    QByteArray exif("Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\0\0\0\0\0\0\0", 32);
    exif[25] = char(orientation);  // the SHORT value, first of its four bytes (big-endian)
    QByteArray app1("\xff\xe1\0\0", 4);
    qToBigEndian<quint16>(quint16(exif.size() + 2), app1.data() + 2);
    return jpeg.left(2) + app1 + exif + jpeg.mid(2);
}
