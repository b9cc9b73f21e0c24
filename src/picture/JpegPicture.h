#pragma once

#include <QIODevice>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <optional>

// What a JPEG's own header says about the work of decoding it, read from its markers alone.
struct JpegFrame {
    QSize Stored;            // as the pixels are stored, before any orientation
    bool MultiScan = false;  // progressive, or components in separate scans
    // What libjpeg holds while decoding a multi-scan picture: the DCT coefficients of the whole
    // image, whatever size it is decoded at (0 for a single-scan picture, which streams by rows).
    std::int64_t CoefficientBytes = 0;
};

// The frame of a JPEG's bytes; nothing when they are not a JPEG or end before the first scan.
std::optional<JpegFrame> ReadJpegFrame(const unsigned char* data, std::size_t size);

// A multi-scan JPEG whose coefficients need more than this is refused before decoding: 128 MiB
// holds a progressive photo of 40 megapixels in 4:2:0 or 22 in 4:4:4, while a 500-byte file that
// claims 16 000 × 16 000 would need 1.5 GB.
constexpr std::int64_t MaxJpegCoefficientBytes = std::int64_t(128) << 20;

// Where a JPEG's compressed bytes come from: all of them in memory, or a file read from its start
// piece by piece as the decoder goes, so that only a small buffer of it is held however large it is
// (a progressive photo's coefficients are already held whole while it decodes; its file need not be).
struct JpegSource {
    const unsigned char* Data = nullptr;
    std::size_t Size = 0;
    QIODevice* Device = nullptr;  // read from its start when set; Data is then unused
};

// How libjpeg-turbo is asked to decode a JPEG stored at this size for drawing at decodeSize (both
// in stored orientation): the smallest of the scales 1/8, 1/4, 1/2 and 1 (those with SIMD code)
// whose picture still covers decodeSize, and the shortcuts that do not show at the size drawn.
// The scales between, 3/8 to 7/8, are left out although they would often cover with fewer pixels:
// their inverse DCTs are plain C (and for 4:2:0 colour twice the size, 6 × 6 to 14 × 14, in place
// of the upsampling), which costs more than the colour conversion and the averaging they save.
// Measured on photos of 3 to 12 megapixels, 5/8 to 7/8 cost 4 to 70 % more than a whole decode
// averaged down, and 3/8 within a few percent of 1/2 either way (docs/performance.md).
struct JpegDecodePlan {
    int Denominator = 1;  // the scale, 1/Denominator
    QSize Decoded;        // libjpeg's output at that scale
    QSize Drawn;          // what the rows are averaged down to: decodeSize, at most Decoded
    bool PlainUpsampling = false;
    bool FastDct = false;
};
JpegDecodePlan PlanJpegDecode(QSize stored, QSize decodeSize);

// Decodes a JPEG with libjpeg-turbo for drawing at decodeSize (already upright-oriented sizes are
// the caller's: decodeSize is in stored orientation here), as PlanJpegDecode plans it: straight
// into 32-bit RGB, the rows averaged down to decodeSize as they come (AreaScaler), and written
// upright as orientation (the file's EXIF orientation, as Qt's reader reports it) says, mirrored,
// flipped and turned as they come: the picture returned is upright, of decodeSize transposed when
// turned. (Qt's reader would pick M/8 scales such as 5/8 or 6/8, which have no SIMD code and cost
// more than a whole decode.) Returns a null image for a kind of JPEG libjpeg-turbo cannot convert
// (CMYK), which Qt's reader then reads; throws PlatformError for a damaged one.
QImage DecodeJpeg(const JpegSource& source, QSize decodeSize, const QString& name,
                  QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone);
inline QImage DecodeJpeg(const unsigned char* data, std::size_t size, QSize decodeSize, const QString& name,
                         QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone) {
    return DecodeJpeg(JpegSource{data, size, nullptr}, decodeSize, name, orientation);
}

// For tests and benchmarks: whether a multi-scan JPEG's decode gives back its coefficients' pages
// as its output pass leaves them behind, and the pixels of the picture before it (it does unless
// told), and how many bytes of coefficients the last decode on this thread gave back.
void GiveBackJpegCoefficients(bool on);
std::size_t JpegCoefficientBytesGivenBack();
