#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

// HEIC (an iPhone's photos) and AVIF pictures, read by libheif.

// True when bytes begin a HEIF file of a kind libheif decodes (HEIC or AVIF).
bool LooksLikeHeif(const QByteArray& bytes);

// What decoding a HEIF picture holds at its peak: libheif has no reduced-scale decoding, so the
// whole picture sits in memory twice, as the codec's planes and as interleaved RGB, before it is
// brought down to the size it is drawn at. A 48-megapixel 8-bit photo needs at most 280 MiB and
// loads (a 12- or 24-megapixel one far less); more than this is refused before anything is decoded.
constexpr std::int64_t MaxHeifDecodeBytes = std::int64_t(320) << 20;

// The memory DecodeHeif needs for a picture of natural pixels with these sample depths.
std::int64_t HeifDecodeBytes(QSize natural, int lumaBits, int chromaBits, bool alpha);

struct HeifDecoded {
    QImage Pixels;  // upright (libheif applies the file's rotation and mirroring), at the size asked
    QSize Natural;  // upright, in pixels
};

// Decodes the primary picture of bytes. decodeSize gets the upright natural size before anything
// is decoded, may throw to refuse it, and returns the size to hold the picture at (never larger).
// Throws PlatformError naming name when the file is damaged or too large to decode.
HeifDecoded DecodeHeif(const QByteArray& bytes, const std::function<QSize(QSize natural)>& decodeSize,
                       const QString& name);
