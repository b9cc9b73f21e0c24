#include "picture/HeifPicture.h"

#include "core/PlatformError.h"
#include "picture/HeifCodedSize.h"
#include "picture/Picture.h"

#include <libheif/heif.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// libheif, with libde265, x265, aom and dav1d behind it, is loaded only when a show first meets a
// HEIC or AVIF picture: linked into the program, its loading and relocations cost about 5 ms before
// the lock could cover the screen. The package depends on it, so it is always installed; where it
// is missing anyway, such a picture fails with a message that names it. The calls are the header's
// own declarations, so a change of a signature in a new libheif fails the build here.
constexpr const char* HeifLibraryName = "libheif.so.1";

struct HeifLibrary {
    decltype(&heif_check_filetype) CheckFiletype = nullptr;
    decltype(&heif_context_alloc) ContextAlloc = nullptr;
    decltype(&heif_context_free) ContextFree = nullptr;
    decltype(&heif_context_read_from_memory_without_copy) ReadFromMemoryWithoutCopy = nullptr;
    decltype(&heif_context_get_primary_image_handle) GetPrimaryImageHandle = nullptr;
    decltype(&heif_image_handle_release) HandleRelease = nullptr;
    decltype(&heif_image_handle_get_width) HandleWidth = nullptr;
    decltype(&heif_image_handle_get_height) HandleHeight = nullptr;
    decltype(&heif_image_handle_has_alpha_channel) HandleHasAlpha = nullptr;
    decltype(&heif_image_handle_get_luma_bits_per_pixel) HandleLumaBits = nullptr;
    decltype(&heif_image_handle_get_chroma_bits_per_pixel) HandleChromaBits = nullptr;
    decltype(&heif_decoding_options_alloc) OptionsAlloc = nullptr;
    decltype(&heif_decoding_options_free) OptionsFree = nullptr;
    decltype(&heif_decode_image) DecodeImage = nullptr;
    decltype(&heif_image_release) ImageRelease = nullptr;
    decltype(&heif_image_get_plane_readonly) PlaneReadonly = nullptr;
    decltype(&heif_image_get_width) ImageWidth = nullptr;
    decltype(&heif_image_get_height) ImageHeight = nullptr;
    QString Missing;  // why the library could not be had; empty once every call is found
};

template <typename Call>
bool Find(void* library, const char* symbol, Call& call, QString& missing) {
    call = reinterpret_cast<Call>(dlsym(library, symbol));
    if (!call && missing.isEmpty()) missing = QStringLiteral("%1 has no %2").arg(QLatin1String(HeifLibraryName), QLatin1String(symbol));
    return call != nullptr;
}

HeifLibrary OpenHeif() {
    HeifLibrary heif;
    // Never closed: the decoders it loads keep their own state, and a leak check names it by its file.
    void* library = dlopen(HeifLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        heif.Missing = QString::fromLocal8Bit(why ? why : HeifLibraryName);
        return heif;
    }
    QString& missing = heif.Missing;
    Find(library, "heif_check_filetype", heif.CheckFiletype, missing);
    Find(library, "heif_context_alloc", heif.ContextAlloc, missing);
    Find(library, "heif_context_free", heif.ContextFree, missing);
    Find(library, "heif_context_read_from_memory_without_copy", heif.ReadFromMemoryWithoutCopy, missing);
    Find(library, "heif_context_get_primary_image_handle", heif.GetPrimaryImageHandle, missing);
    Find(library, "heif_image_handle_release", heif.HandleRelease, missing);
    Find(library, "heif_image_handle_get_width", heif.HandleWidth, missing);
    Find(library, "heif_image_handle_get_height", heif.HandleHeight, missing);
    Find(library, "heif_image_handle_has_alpha_channel", heif.HandleHasAlpha, missing);
    Find(library, "heif_image_handle_get_luma_bits_per_pixel", heif.HandleLumaBits, missing);
    Find(library, "heif_image_handle_get_chroma_bits_per_pixel", heif.HandleChromaBits, missing);
    Find(library, "heif_decoding_options_alloc", heif.OptionsAlloc, missing);
    Find(library, "heif_decoding_options_free", heif.OptionsFree, missing);
    Find(library, "heif_decode_image", heif.DecodeImage, missing);
    Find(library, "heif_image_release", heif.ImageRelease, missing);
    Find(library, "heif_image_get_plane_readonly", heif.PlaneReadonly, missing);
    Find(library, "heif_image_get_width", heif.ImageWidth, missing);
    Find(library, "heif_image_get_height", heif.ImageHeight, missing);
    return heif;
}

// Loaded once for the whole program (the pictures are read on the show's reading thread and the
// designer's): a function's static is made by exactly one thread, the others wait for it.
const HeifLibrary& Heif() {
    static const HeifLibrary heif = OpenHeif();
    return heif;
}

// The library, or a clear error where it cannot be loaded.
const HeifLibrary& HeifOrFail(const QString& name) {
    const HeifLibrary& heif = Heif();
    if (!heif.Missing.isEmpty()) {
        const QString why = QStringLiteral("HEIC and AVIF pictures need libheif (libheif1): %1")
                                .arg(heif.Missing);
        throw PlatformError(name.isEmpty() ? why : QStringLiteral("Cannot read %1: %2").arg(name, why));
    }
    return heif;
}

// A HEIF file opens with its ftyp box; its major brand names the kind. Only a file that could be
// one loads libheif, so the first JPEG or PNG of a show never does.
bool StartsLikeHeif(const QByteArray& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.constData() + 4, "ftyp", 4) != 0) return false;
    static constexpr const char* Brands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx", "hevm", "hevs",
                                             "mif1", "msf1", "avif", "avis"};
    const char* brand = bytes.constData() + 8;
    return std::any_of(std::begin(Brands), std::end(Brands), [brand](const char* known) { return std::memcmp(brand, known, 4) == 0; });
}

// libheif's objects, each released however decoding ends.
struct ContextFree {
    void operator()(heif_context* context) const { Heif().ContextFree(context); }
};
struct HandleFree {
    void operator()(heif_image_handle* handle) const { Heif().HandleRelease(handle); }
};
struct ImageFree {
    void operator()(heif_image* image) const { Heif().ImageRelease(image); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { Heif().OptionsFree(options); }
};

[[noreturn]] void Damaged(const QString& name, const heif_error& error) {
    throw PlatformError(QStringLiteral("Picture file is damaged: %1 (%2)")
                            .arg(name, QString::fromUtf8(error.message ? error.message : "unknown error")));
}

}  // namespace

bool LooksLikeHeif(const QByteArray& bytes) {
    if (!StartsLikeHeif(bytes)) return false;
    // A file of a HEIF brand is a HEIF picture to the show: without the library it fails clearly
    // rather than going on to Qt's readers, which would call it an unknown format.
    return HeifOrFail(QString()).CheckFiletype(reinterpret_cast<const uint8_t*>(bytes.constData()), int(std::min<qsizetype>(bytes.size(), 64))) ==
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
    const HeifLibrary& heif = HeifOrFail(name);
    std::unique_ptr<heif_context, ContextFree> context(heif.ContextAlloc());
    if (!context) throw PlatformError(QStringLiteral("Out of memory reading %1").arg(name));
    heif_error error = heif.ReadFromMemoryWithoutCopy(context.get(), bytes.constData(), size_t(bytes.size()), nullptr);
    if (error.code != heif_error_Ok) Damaged(name, error);
    heif_image_handle* primary = nullptr;
    error = heif.GetPrimaryImageHandle(context.get(), &primary);
    if (error.code != heif_error_Ok) Damaged(name, error);
    std::unique_ptr<heif_image_handle, HandleFree> handle(primary);

    // The size after the file's rotation: what the picture measures on the screen.
    const QSize natural(heif.HandleWidth(handle.get()), heif.HandleHeight(handle.get()));
    if (natural.isEmpty()) throw PlatformError(QStringLiteral("Picture file is damaged: %1 (no picture size)").arg(name));
    const QSize wanted = decodeSize ? decodeSize(natural).boundedTo(natural) : natural;
    const QSize target = wanted.isEmpty() ? natural : wanted;
    const bool alpha = heif.HandleHasAlpha(handle.get()) != 0;
    const int luma = heif.HandleLumaBits(handle.get());
    const int chroma = heif.HandleChromaBits(handle.get());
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

    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif.OptionsAlloc());
    options->ignore_transformations = 0;  // rotation, mirroring and cropping as the file says
    options->convert_hdr_to_8bit = 1;     // a 10-bit photo comes as 8-bit RGB, like every other picture
    heif_image* decodedImage = nullptr;
    error = heif.DecodeImage(handle.get(), &decodedImage, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    if (error.code != heif_error_Ok) Damaged(name, error);
    std::unique_ptr<heif_image, ImageFree> decoded(decodedImage);
    int stride = 0;
    const uint8_t* data = heif.PlaneReadonly(decoded.get(), heif_channel_interleaved, &stride);
    const QSize size(heif.ImageWidth(decoded.get(), heif_channel_interleaved),
                     heif.ImageHeight(decoded.get(), heif_channel_interleaved));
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
