#include "picture/HeifPicture.h"

#include "core/PlatformError.h"
#include "picture/HeifCodedSize.h"
#include "picture/Picture.h"

#include <libheif/heif.h>

#include <algorithm>
#include <memory>

namespace {

// libheif's objects, each released however decoding ends.
struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleFree {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageFree {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

[[noreturn]] void Damaged(const QString& name, const heif_error& error) {
    throw PlatformError(QStringLiteral("Picture file is damaged: %1 (%2)")
                            .arg(name, QString::fromUtf8(error.message ? error.message : "unknown error")));
}

}  // namespace

bool LooksLikeHeif(const QByteArray& bytes) {
    if (bytes.size() < 12) return false;
    return heif_check_filetype(reinterpret_cast<const uint8_t*>(bytes.constData()), int(std::min<qsizetype>(bytes.size(), 64))) ==
           heif_filetype_yes_supported;
}

std::int64_t HeifDecodeBytes(QSize natural, int lumaBits, int chromaBits, bool alpha) {
    const std::int64_t pixels = std::int64_t(natural.width()) * natural.height();
    const auto sampleBytes = [](int bits) { return bits > 8 ? 2 : 1; };
    // The codec's planes, counted as 4:4:4 (the largest of its layouts), then interleaved 8-bit RGB(A).
    const std::int64_t planes = pixels * (sampleBytes(lumaBits) + 2 * sampleBytes(chromaBits) + (alpha ? sampleBytes(lumaBits) : 0));
    return planes + pixels * (alpha ? 4 : 3);
}

HeifDecoded DecodeHeif(const QByteArray& bytes, const std::function<QSize(QSize)>& decodeSize, const QString& name) {
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context) throw PlatformError(QStringLiteral("Out of memory reading %1").arg(name));
    heif_error error = heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()), nullptr);
    if (error.code != heif_error_Ok) Damaged(name, error);
    heif_image_handle* primary = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &primary);
    if (error.code != heif_error_Ok) Damaged(name, error);
    std::unique_ptr<heif_image_handle, HandleFree> handle(primary);

    // The size after the file's rotation: what the picture measures on the screen.
    const QSize natural(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()));
    if (natural.isEmpty()) throw PlatformError(QStringLiteral("Picture file is damaged: %1 (no picture size)").arg(name));
    const QSize wanted = decodeSize ? decodeSize(natural).boundedTo(natural) : natural;
    const QSize target = wanted.isEmpty() ? natural : wanted;
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    const int luma = heif_image_handle_get_luma_bits_per_pixel(handle.get());
    const int chroma = heif_image_handle_get_chroma_bits_per_pixel(handle.get());
    // What the decoder will really make: the coded pictures' own size where it is larger than the
    // size the file claims (a crop, or a claim that lies).
    QSize measured = natural;
    if (const std::optional<QSize> coded = HeifLargestCodedSize(bytes))
        if (qint64(coded->width()) * coded->height() > qint64(natural.width()) * natural.height()) measured = *coded;
    if (double(measured.width()) * measured.height() > MaxNaturalMegapixels * 1e6)
        throw PlatformError(QStringLiteral("Picture is too large: %1 × %2 pixels").arg(measured.width()).arg(measured.height()));
    const std::int64_t needed = HeifDecodeBytes(measured, luma, chroma, alpha);
    if (needed > MaxHeifDecodeBytes)
        throw PlatformError(QStringLiteral("Picture is too large to show: %1 is a picture of %2 × %3 pixels, which needs "
                                           "%4 MB to decode (at most %5 MB)")
                                .arg(name)
                                .arg(measured.width())
                                .arg(measured.height())
                                .arg(needed >> 20)
                                .arg(MaxHeifDecodeBytes >> 20));

    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    options->ignore_transformations = 0;  // rotation, mirroring and cropping as the file says
    options->convert_hdr_to_8bit = 1;     // a 10-bit photo comes as 8-bit RGB, like every other picture
    heif_image* decodedImage = nullptr;
    error = heif_decode_image(handle.get(), &decodedImage, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    if (error.code != heif_error_Ok) Damaged(name, error);
    std::unique_ptr<heif_image, ImageFree> decoded(decodedImage);
    int stride = 0;
    const uint8_t* data = heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    const QSize size(heif_image_get_width(decoded.get(), heif_channel_interleaved),
                     heif_image_get_height(decoded.get(), heif_channel_interleaved));
    if (!data || size.isEmpty()) throw PlatformError(QStringLiteral("Picture file is damaged: %1 (no pixels)").arg(name));

    // The decoded pixels, read in place, and held only at the size they are drawn at.
    const QImage whole(data, size.width(), size.height(), stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const QImage::Format held = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage pixels = target == size ? whole.convertToFormat(held)
                                   : whole.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(held);
    if (pixels.isNull()) throw PlatformError(QStringLiteral("Out of memory decoding %1").arg(name));
    // libheif decodes the whole picture: the size it delivers is the picture's own.
    return HeifDecoded{std::move(pixels), size};
}
