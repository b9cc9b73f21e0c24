#pragma once

// Photos with a camera's date, made by code: the TIFF block of an EXIF segment holding only a
// DateTimeOriginal, and a JPEG that carries it in its APP1 segment, as a camera writes it.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

#include <QtEndian>

// The EXIF block (TIFF structure) with DateTimeOriginal date ("2019:12:19 08:30:00"), in either
// byte order.
inline QByteArray ExifBlock(const QByteArray& date, bool little = true) {
    QByteArray tiff;
    const auto u16 = [&](quint16 v) {
        char b[2];
        little ? qToLittleEndian(v, b) : qToBigEndian(v, b);
        tiff.append(b, 2);
    };
    const auto u32 = [&](quint32 v) {
        char b[4];
        little ? qToLittleEndian(v, b) : qToBigEndian(v, b);
        tiff.append(b, 4);
    };
    tiff.append(little ? "II" : "MM");
    u16(42);
    u32(8);  // IFD0 follows the header
    // IFD0: one entry, the pointer to the EXIF directory at 26.
    u16(1);
    u16(0x8769), u16(4), u32(1), u32(26);
    u32(0);
    // The EXIF directory: DateTimeOriginal, 20 ASCII bytes at 44.
    u16(1);
    u16(0x9003), u16(2), u32(20), u32(44);
    u32(0);
    tiff.append(date.left(19).leftJustified(19, ' '));
    tiff.append('\0');
    return tiff;
}

// A small JPEG of one colour carrying date as its DateTimeOriginal (none when date is empty).
inline QByteArray JpegWithDate(const QByteArray& date, QColor colour = Qt::darkCyan, QSize size = QSize(160, 120)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    if (date.isEmpty()) return jpeg;
    const QByteArray body = QByteArray("Exif\0\0", 6) + ExifBlock(date);
    QByteArray segment("\xFF\xE1");
    segment.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xFF)).append(body);
    return jpeg.left(2) + segment + jpeg.mid(2);
}
