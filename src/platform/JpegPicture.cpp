#include "platform/JpegPicture.h"

#include "core/PlatformError.h"

#include <QtEndian>

#include <turbojpeg.h>

#include <algorithm>
#include <memory>

namespace {

int Be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

bool IsFrameMarker(int marker) {
    // SOF0 to SOF15 without DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsProgressive(int marker) { return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE; }

}  // namespace

std::optional<JpegFrame> ReadJpegFrame(const unsigned char* data, std::size_t size) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
    struct Component {
        int H, V;
    };
    Component components[4] = {};
    int count = 0;
    bool haveFrame = false;
    JpegFrame frame;
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) {  // stray bytes before a marker, which libjpeg skips as well
            ++at;
            continue;
        }
        const int marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9) return std::nullopt;
        const std::size_t length = std::size_t(Be16(data + at + 2));
        if (length < 2 || at + 2 + length > size) return std::nullopt;
        const unsigned char* segment = data + at + 4;
        if (IsFrameMarker(marker) && !haveFrame) {
            if (length < 8) return std::nullopt;
            frame.Stored = QSize(Be16(segment + 3), Be16(segment + 1));
            count = std::min<int>(segment[5], 4);
            if (count < 1 || length < std::size_t(8 + 3 * count)) return std::nullopt;
            for (int c = 0; c < count; ++c) {
                const int sampling = segment[6 + 3 * c + 1];
                components[c] = {std::max(1, sampling >> 4), std::max(1, sampling & 15)};
            }
            frame.MultiScan = IsProgressive(marker);
            haveFrame = true;
        } else if (marker == 0xDA) {
            if (!haveFrame || length < 3) return std::nullopt;
            if (segment[0] < count) frame.MultiScan = true;
            if (frame.MultiScan) {
                int hMax = 1, vMax = 1;
                for (int c = 0; c < count; ++c) hMax = std::max(hMax, components[c].H), vMax = std::max(vMax, components[c].V);
                // As libjpeg sizes its whole-image coefficient buffer: blocks of 8 × 8 per
                // component, padded to whole MCUs, 64 coefficients of 2 bytes each.
                for (int c = 0; c < count; ++c) {
                    const std::int64_t w = CeilDiv(CeilDiv(std::int64_t(frame.Stored.width()) * components[c].H, hMax), 8);
                    const std::int64_t h = CeilDiv(CeilDiv(std::int64_t(frame.Stored.height()) * components[c].V, vMax), 8);
                    frame.CoefficientBytes += CeilDiv(w, components[c].H) * components[c].H *
                                              CeilDiv(h, components[c].V) * components[c].V * 64 * 2;
                }
            }
            return frame;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

QImage DecodeJpeg(const unsigned char* data, std::size_t size, QSize decodeSize, const QString& name) {
    const auto damaged = [&](const QString& reason) {
        return PlatformError(QStringLiteral("Picture file is damaged: %1 (%2)").arg(name, reason));
    };
    std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
    if (!handle) throw PlatformError(QStringLiteral("The JPEG decoder cannot start: %1").arg(QString::fromUtf8(tjGetErrorStr2(nullptr))));
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), data, static_cast<unsigned long>(size), &width, &height, &subsampling, &colorspace) != 0)
        throw damaged(QString::fromUtf8(tjGetErrorStr2(handle.get())));
    if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK) return {};
    if (decodeSize.isEmpty()) decodeSize = QSize(width, height);

    // The smallest of the SIMD scales whose picture still covers what is drawn.
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    tjscalingfactor chosen{1, 1};
    for (int i = 0; i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num != 1 || (f.denom != 1 && f.denom != 2 && f.denom != 4 && f.denom != 8)) continue;
        if (TJSCALED(width, f) >= decodeSize.width() && TJSCALED(height, f) >= decodeSize.height() && f.denom > chosen.denom)
            chosen = f;
    }
    const int outWidth = TJSCALED(width, chosen), outHeight = TJSCALED(height, chosen);
    // The same bound as every other decoded picture: Qt's allocation limit for one image.
    if (double(outWidth) * outHeight * 4 > 256.0 * 1024 * 1024)
        throw PlatformError(QStringLiteral("Picture is too large: %1 × %2 pixels").arg(width).arg(height));
    // Decoded at the size drawn, the pixels are the picture; otherwise they go through a buffer
    // of this call's own to one smooth scale. (Kept from slide to slide it would save the kernel a
    // few milliseconds of fresh pages, and hold its megabytes for the whole show.)
    const bool scaled = QSize(outWidth, outHeight) != decodeSize;
    QImage image(outWidth, outHeight, QImage::Format_RGB32);
    if (image.isNull()) throw PlatformError(QStringLiteral("Picture is too large: %1 × %2 pixels").arg(width).arg(height));

    // Decoded at a reduced scale, the colour is already averaged over 2 × 2 pixels or more: the
    // plain chroma upsampling's small differences (and the fast inverse DCT's, for a picture reduced
    // further by the smooth scale) do not show. A picture shown at the size it is decoded keeps
    // the exact ones.
    const bool reducedFurther = outWidth * 4 >= decodeSize.width() * 5 && outHeight * 4 >= decodeSize.height() * 5;
    int flags = TJFLAG_LIMITSCANS;
    if (chosen.denom > 1 || reducedFurther) flags |= TJFLAG_FASTUPSAMPLE;
    if (reducedFurther) flags |= TJFLAG_FASTDCT;
    const int format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TJPF_BGRX : TJPF_XRGB;
    if (tjDecompress2(handle.get(), data, static_cast<unsigned long>(size), image.bits(), outWidth, int(image.bytesPerLine()),
                      outHeight, format, flags) != 0) {
        // A warning (a picture cut short, a stray byte) still leaves a picture, as other viewers show it.
        if (tjGetErrorCode(handle.get()) != TJERR_WARNING) throw damaged(QString::fromUtf8(tjGetErrorStr2(handle.get())));
    }
    if (scaled) return image.scaled(decodeSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}
