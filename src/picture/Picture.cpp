#include "picture/Picture.h"

#include "platform/Files.h"
#include "picture/HeifPicture.h"
#include "picture/JpegPicture.h"
#include "picture/Metafile.h"
#include "core/PlatformError.h"
#include "core/Twips.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

void Picture::PrepareForSize(QSize pixels) {
    if (!Metafile || pixels.isEmpty()) return;
    if (Raster.size() == pixels) return;
    Raster = Metafile::Render(*Metafile, pixels);
}

void Picture::Draw(QPainter& painter, const QRectF& target, const QRectF& sourceTwips) const {
    if (IsEmpty() || Raster.isNull() || target.isEmpty() || sourceTwips.isEmpty()) return;
    if (Solid) {
        painter.fillRect(target, *Solid);
        return;
    }
    // Natural twips onto the decoded pixels, whatever size they were decoded at.
    const double sx = double(Raster.width()) / NaturalSize.width();
    const double sy = double(Raster.height()) / NaturalSize.height();
    const QRectF source(sourceTwips.x() * sx, sourceTwips.y() * sy, sourceTwips.width() * sx,
                        sourceTwips.height() * sy);
    // Drawn at its own scale (a slide, a picture at natural size), it is a plain copy of whole
    // pixels: no resampling, and no blur from a fraction of a pixel's offset.
    if (std::abs(source.width() - target.width()) < 0.75 && std::abs(source.height() - target.height()) < 0.75) {
        const QPoint at(int(std::lround(target.x())), int(std::lround(target.y())));
        const QRect from(int(std::floor(source.x())), int(std::floor(source.y())), int(std::lround(target.width())),
                         int(std::lround(target.height())));
        painter.drawImage(at, Raster, from);
        return;
    }
    painter.drawImage(target, Raster, source);
}

Picture Picture::ShownAt(QSize twips, QSize pixels) const {
    Picture shown = *this;
    shown.NaturalSize = twips;
    if (pixels.isEmpty() || IsEmpty()) return shown;
    // A metafile already drawn at that size (on the reading thread) is not drawn again.
    if (Metafile && Raster.size() != pixels)
        shown.Raster = Metafile::Render(*Metafile, pixels);
    else if (!Solid && (Raster.width() > pixels.width() || Raster.height() > pixels.height()))
        shown.Raster = Raster.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return shown;
}

Picture Picture::FromDecoded(QImage image, QSize naturalPixels, double twipsPerPixelX, double twipsPerPixelY) {
    Picture picture = FromImage(std::move(image), twipsPerPixelX, twipsPerPixelY);
    picture.NaturalSize = TwipScale{twipsPerPixelX, twipsPerPixelY}.Twips(naturalPixels);
    return picture;
}

Picture Picture::FromImage(QImage image, double twipsPerPixelX, double twipsPerPixelY) {
    Picture picture;
    picture.NaturalSize = TwipScale{twipsPerPixelX, twipsPerPixelY}.Twips(image.size());
    picture.Raster = std::move(image);
    if (picture.Raster.width() * picture.Raster.height() <= 64 * 64 && !picture.Raster.isNull()) {
        const QRgb first = picture.Raster.pixel(0, 0);
        bool same = true;
        for (int y = 0; y < picture.Raster.height() && same; ++y)
            for (int x = 0; x < picture.Raster.width() && same; ++x) same = picture.Raster.pixel(x, y) == first;
        if (same) picture.Solid = QColor::fromRgba(first);
    }
    return picture;
}

void HoldToDecodeBudget(const QString& name, QSize natural, QSize decoded, int bytesPerPixel) {
    const qint64 bytes = qint64(decoded.width()) * decoded.height() * bytesPerPixel;
    if (decoded.width() < 0 || decoded.height() < 0 || bytes <= DecodeBudgetBytes) return;
    throw PlatformError(QStringLiteral("Picture is too large to show: %1 is %2 × %3 pixels, which needs %4 MB to decode "
                                       "(at most %5 MB)")
                            .arg(name)
                            .arg(natural.width())
                            .arg(natural.height())
                            .arg((bytes + (1 << 20) - 1) >> 20)
                            .arg(DecodeBudgetBytes >> 20));
}

QSize DecodeSize(QSize natural, QSize drawSize) {
    if (drawSize.isEmpty() || natural.isEmpty()) return natural;
    return natural.boundedTo(drawSize);
}

namespace {

// How much of a file is read to tell what it is: a JPEG's markers up to its first scan (its Exif,
// colour profile and thumbnail included) fit in this for any camera's photo; one whose header
// does not is read whole.
constexpr qint64 JpegHeaderBytes = 256 * 1024;

QString Unreadable(const QString& path, const QString& reason) {
    return QStringLiteral("Picture file is damaged: %1 (%2)").arg(QFileInfo(path).fileName(), reason);
}

static_assert(DecodeBudgetBytes == MaxJpegCoefficientBytes, "every decoder has the JPEG decoder's budget");

// Qt's readers that decode at a smaller size themselves; the others (PNG, TIFF, GIF, BMP…) decode
// the whole picture, even when asked for less, and are scaled afterwards.
bool DecodesScaled(const QByteArray& format) { return format == "webp" || format == "svg" || format == "svgz"; }

void RefuseTooManyPixels(QSize natural) {
    if (double(natural.width()) * natural.height() > MaxNaturalMegapixels * 1e6)
        throw PlatformError(QStringLiteral("Picture is too large: %1 × %2 pixels").arg(natural.width()).arg(natural.height()));
}

// JPEGs go to libjpeg-turbo directly, at a scale it has SIMD code for; nothing when it cannot
// convert this kind (CMYK), which Qt's reader then handles.
struct Decoded {
    QImage Pixels;
    QSize Natural;  // upright, in pixels
};
// What rule asks for, never larger than the picture itself.
QSize Target(const DecodeRule& rule, QSize natural) {
    if (natural.isEmpty() || !rule) return natural;
    const QSize wanted = rule(natural);
    if (wanted.isEmpty()) return natural;
    return wanted.boundedTo(natural);
}

// bytes holds the file from its start, at least up to its first scan; source is where the decoder
// reads the whole of it.
std::optional<Decoded> LoadJpeg(const QString& path, const QByteArray& bytes, const JpegSource& source,
                                const DecodeRule& rule) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    // libjpeg takes anything that begins with its start marker, whatever follows it.
    if (bytes.size() < 2 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
    const std::optional<JpegFrame> frame = ReadJpegFrame(data, std::size_t(bytes.size()));
    // What cannot be measured is not handed to a decoder that might hold gigabytes for it.
    if (!frame) throw PlatformError(Unreadable(path, QStringLiteral("no picture frame before the end of the file")));
    // A progressive picture is held whole as coefficients while it decodes, however small it is
    // shown: a few hundred bytes can claim gigabytes.
    if (frame->MultiScan && frame->CoefficientBytes > MaxJpegCoefficientBytes)
        throw PlatformError(QStringLiteral("Picture is too large to show: %1 is a progressive picture of %2 × %3 pixels, "
                                           "which needs %4 MB to decode (at most %5 MB)")
                                .arg(QFileInfo(path).fileName())
                                .arg(frame->Stored.width())
                                .arg(frame->Stored.height())
                                .arg(frame->CoefficientBytes >> 20)
                                .arg(MaxJpegCoefficientBytes >> 20));
    if (frame->Stored.isEmpty()) return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader header(&buffer, "jpeg");
    const QImageIOHandler::Transformations orientation = header.transformation();
    const bool rotated = orientation.testFlag(QImageIOHandler::TransformationRotate90);
    const QSize natural = rotated ? frame->Stored.transposed() : frame->Stored;
    RefuseTooManyPixels(natural);
    const QSize decode = Target(rule, natural);
    // Written upright as it decodes: no turned copy of the decoded picture afterwards.
    QImage image = DecodeJpeg(source, rotated ? decode.transposed() : decode, QFileInfo(path).fileName(), orientation);
    if (image.isNull()) return std::nullopt;
    return Decoded{std::move(image), natural};
}

Picture FromJpeg(Decoded jpeg, double tppX, double tppY) {
    return Picture::FromDecoded(std::move(jpeg.Pixels), jpeg.Natural, tppX, tppY);
}

}  // namespace

Picture LoadRaster(const QString& path, const QByteArray& bytes, QSize drawSize, double tppX, double tppY) {
    return LoadRaster(path, bytes, [drawSize](QSize natural) { return DecodeSize(natural, drawSize); }, tppX, tppY);
}

Picture LoadRaster(const QString& path, const QByteArray& bytes, const DecodeRule& rule, double tppX, double tppY) {
    const JpegSource inMemory{reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()), nullptr};
    if (std::optional<Decoded> jpeg = LoadJpeg(path, bytes, inMemory, rule)) return FromJpeg(std::move(*jpeg), tppX, tppY);
    // HEIC and AVIF, which Qt does not read, go to libheif, with the same limits on what is decoded.
    if (LooksLikeHeif(bytes)) {
        HeifDecoded heif = DecodeHeif(bytes,
                                      [&rule](QSize natural) {
                                          RefuseTooManyPixels(natural);
                                          return Target(rule, natural);
                                      },
                                      QFileInfo(path).fileName());
        return Picture::FromDecoded(std::move(heif.Pixels), heif.Natural, tppX, tppY);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The one place orientation is applied: a phone photo shows upright and measures upright.
    reader.setAutoTransform(true);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) throw PlatformError(QStringLiteral("Unsupported picture format: %1").arg(QFileInfo(path).fileName()));

    QSize natural = reader.size();
    const bool rotated = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    if (natural.isValid() && rotated) natural.transpose();
    if (natural.isValid()) {
        RefuseTooManyPixels(natural);
        const QSize decode = Target(rule, natural);
        // What the reader will hold: 32 bits a pixel (what Qt's readers deliver, and what a
        // picture of fewer is converted to before it is scaled), at the size it decodes at.
        const bool scaled = DecodesScaled(reader.format());
        HoldToDecodeBudget(QFileInfo(path).fileName(), natural, scaled ? decode : natural, 4);
        if (decode != natural && reader.supportsOption(QImageIOHandler::ScaledSize))
            reader.setScaledSize(rotated ? decode.transposed() : decode);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        if (reader.error() == QImageReader::UnsupportedFormatError)
            throw PlatformError(QStringLiteral("Unsupported picture format: %1").arg(QFileInfo(path).fileName()));
        throw PlatformError(Unreadable(path, reader.errorString()));
    }
    if (!natural.isValid()) natural = image.size();
    // Readers without scaled decoding deliver the whole picture; bring it down to what is drawn.
    const QSize decode = Target(rule, natural);
    if (image.width() > decode.width() || image.height() > decode.height())
        image = image.scaled(decode, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    return Picture::FromDecoded(std::move(image), natural, tppX, tppY);
}

Picture LoadPicture(const QString& path, QSize drawSize, double tppX, double tppY) {
    return LoadPictureFitted(path, [drawSize](QSize natural) { return DecodeSize(natural, drawSize); }, tppX, tppY);
}

void Picture::PrepareFitted(const DecodeRule& rule, double tppX, double tppY) {
    if (!Metafile || !Raster.isNull()) return;
    // Ready at its natural size, or at the size it will be drawn when that is smaller.
    const QSize natural = TwipScale{tppX, tppY}.BoxPixels(NaturalSize);
    PrepareForSize(Target(rule, natural));
}

// Both loaders: a metafile drawn at once or left for the caller to draw.
Picture ReadPicture(const QString& path, const DecodeRule& rule, double tppX, double tppY, bool drawMetafile);

Picture LoadPictureFitted(const QString& path, const DecodeRule& rule, double tppX, double tppY) {
    return ReadPicture(path, rule, tppX, tppY, true);
}

Picture ReadPictureFitted(const QString& path, const DecodeRule& rule, double tppX, double tppY) {
    return ReadPicture(path, rule, tppX, tppY, false);
}

Picture ReadPicture(const QString& path, const DecodeRule& rule, double tppX, double tppY, bool drawMetafile) {
    QImageReader::setAllocationLimit(PictureAllocationLimitMB);
    // Opened without waiting, and only an ordinary file (a link to one is followed): a FIFO, a
    // device or a file another program holds a lease on is no picture to wait for.
    QFile file(path);
    try {
        if (!file.open(Files::OpenToRead(path), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            throw PlatformError(QStringLiteral("Permission denied: %1").arg(path));
    } catch (const PlatformError& error) {
        if (error.Description.startsWith(QLatin1String("Not an ordinary file")) ||
            error.Description.startsWith(QLatin1String("Path is a folder")))
            throw PlatformError(QStringLiteral("Not a picture file: %1").arg(path));
        throw;
    }
    const QFileInfo info(path);
    // Looked at before a byte is read: a file of gigabytes is no picture to wait for.
    if (file.size() > MaxPictureFileBytes)
        throw PlatformError(QStringLiteral("Picture file is too large: %1 (%2 MB, at most %3 MB)")
                                .arg(info.fileName())
                                .arg(file.size() / 1000000)
                                .arg(MaxPictureFileBytes / 1000000));
    // A JPEG is decoded from the file as it is read: only its header is held here, however large
    // the file (its bytes would otherwise sit beside a progressive photo's coefficients at the
    // show's peak). Everything else is read whole.
    QByteArray bytes = file.read(JpegHeaderBytes);
    if (bytes.isEmpty()) throw PlatformError(Unreadable(path, QStringLiteral("the file is empty")));
    if (!file.atEnd()) {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        if (bytes.size() >= 2 && data[0] == 0xFF && data[1] == 0xD8 && ReadJpegFrame(data, std::size_t(bytes.size()))) {
            if (std::optional<Decoded> jpeg = LoadJpeg(path, bytes, JpegSource{nullptr, 0, &file}, rule))
                return FromJpeg(std::move(*jpeg), tppX, tppY);
            file.seek(bytes.size());
        }
        bytes += file.readAll();
    }

    if (Metafile::LooksLikeMetafile(bytes)) {
        Picture picture;
        picture.NaturalSize = Metafile::NaturalTwips(bytes);
        picture.Metafile = std::make_shared<const QByteArray>(bytes);
        if (drawMetafile) picture.PrepareFitted(rule, tppX, tppY);
        return picture;
    }
    return LoadRaster(path, bytes, rule, tppX, tppY);
}
