#include "picture/Metafile.h"

#include "core/PlatformError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QString>

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace Metafile {

namespace {

constexpr quint32 PlaceableKey = 0x9AC6CDD7u;
constexpr int MaxRenderSide = 8192;

// libwmf keeps every saved drawing state in one list and searches it on each save and each free,
// so a long run of SAVEDC records costs the square of its length (200 000 of them take minutes).
// Drawing programs save a handful of states at a time; a nesting this deep is no real picture.
constexpr int MaxSavedStates = 1024;
constexpr quint16 SaveDcRecord = 0x001E;
constexpr quint16 RestoreDcRecord = 0x0127;

// However simple its records, a metafile may ask for a fill of the whole canvas thousands of
// times: drawing stops after this long, and the slide shows why. The show draws its metafiles on
// the preloader's thread, so meanwhile it goes on handling input; this bounds only the thread's work.
constexpr qint64 DrawingBudgetMs = 15000;

quint32 Read32(const QByteArray& b, int at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}
quint16 Read16(const QByteArray& b, int at) { return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8); }

QString Describe(wmf_error_t error) {
    switch (error) {
    case wmf_E_InsMem: return QStringLiteral("Picture file is too large to draw");
    case wmf_E_BadFile: return QStringLiteral("Picture file cannot be read");
    case wmf_E_EOF: return QStringLiteral("Picture file is damaged: it ends too early");
    default: return QStringLiteral("Picture file is damaged: the metafile cannot be drawn");
    }
}

// The fonts that metafile text is drawn with: the standard PostScript faces, which libwmf maps
// the common Windows faces onto, taken from the URW base fonts where they are installed.
struct FontTable {
    std::vector<QByteArray> Names, Files;
    std::vector<wmfMapping> Mappings;
    QByteArray Folder;
    char* Folders[2] = {nullptr, nullptr};

    FontTable() {
        static const char* const faces[][2] = {
            {"Times-Roman", "NimbusRoman-Regular"},      {"Times-Italic", "NimbusRoman-Italic"},
            {"Times-Bold", "NimbusRoman-Bold"},          {"Times-BoldItalic", "NimbusRoman-BoldItalic"},
            {"Helvetica", "NimbusSans-Regular"},         {"Helvetica-Oblique", "NimbusSans-Italic"},
            {"Helvetica-Bold", "NimbusSans-Bold"},       {"Helvetica-BoldOblique", "NimbusSans-BoldItalic"},
            {"Courier", "NimbusMonoPS-Regular"},         {"Courier-Oblique", "NimbusMonoPS-Italic"},
            {"Courier-Bold", "NimbusMonoPS-Bold"},       {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic"},
            {"Symbol", "StandardSymbolsPS"},
        };
        const QString folder = QStringLiteral("/usr/share/fonts/type1/urw-base35");
        Folder = QFile::encodeName(folder);
        Folders[0] = Folder.data();
        for (const auto& face : faces) {
            const QString file = folder + QLatin1Char('/') + QLatin1String(face[1]) + QStringLiteral(".t1");
            if (!QFileInfo::exists(file)) continue;
            Names.emplace_back(face[0]);
            Files.push_back(QFile::encodeName(file));
        }
        for (size_t i = 0; i < Names.size(); ++i) {
            const bool symbol = Names[i] == "Symbol";
            Mappings.push_back({Names[i].data(), Files[i].data(),
                                symbol ? FT_ENCODING_ADOBE_CUSTOM : FT_ENCODING_ADOBE_STANDARD});
        }
        Mappings.push_back({nullptr, nullptr, FT_ENCODING_NONE});
    }
};

FontTable& Fonts() {
    static FontTable table;
    return table;
}

// libwmf sizes its buffers from the header's largest record before reading any record: a header
// that claims a record larger than the whole file is refused here, before it can ask for gigabytes.
void CheckHeader(const QByteArray& bytes) {
    const int header = bytes.size() >= 4 && Read32(bytes, 0) == PlaceableKey ? 22 : 0;
    if (bytes.size() < header + 18) throw PlatformError(QStringLiteral("Picture file is damaged: the metafile is cut short"));
    const quint64 largestRecordBytes = quint64(Read32(bytes, header + 12)) * 2;
    if (largestRecordBytes > quint64(bytes.size()))
        throw PlatformError(QStringLiteral("Picture file is damaged: the metafile's records do not fit in it"));
}

// Walks the records once before libwmf sees them and refuses a nesting of saved states that no
// drawing program writes. A restore counts as one state given back, whatever it asks for, so the
// count never falls below what libwmf holds.
void CheckSavedStates(const QByteArray& bytes) {
    const qsizetype placeable = Read32(bytes, 0) == PlaceableKey ? 22 : 0;
    qsizetype at = placeable + 18;
    int depth = 0;
    while (at + 6 <= bytes.size()) {
        const quint32 words = Read32(bytes, int(at));
        const quint16 function = Read16(bytes, int(at + 4));
        if (words < 3 || (words == 3 && function == 0)) return;
        if (function == SaveDcRecord && ++depth > MaxSavedStates)
            throw PlatformError(QStringLiteral("Picture file is damaged: the metafile saves more than %1 drawing states")
                                    .arg(MaxSavedStates));
        if (function == RestoreDcRecord && depth > 0) --depth;
        if (quint64(words) * 2 > quint64(bytes.size() - at)) return;
        at += qsizetype(words) * 2;
    }
}

// Called by libwmf after every record it draws: stops a drawing that has taken too long.
struct DrawingWatch {
    QElapsedTimer Started;
    bool TookTooLong = false;

    static int OnRecord(void* context, float) {
        auto* watch = static_cast<DrawingWatch*>(context);
        if (watch->Started.elapsed() <= DrawingBudgetMs) return 0;
        watch->TookTooLong = true;
        return 1;
    }
};

// libwmf may be used from any thread, one session at a time: its bundled gd keeps the PNG
// writer's error jump and its I/O context in globals, and its text formatting a locale cache.
std::mutex& LibwmfInUse() {
    static std::mutex inUse;
    return inUse;
}

// One libwmf session over a metafile in memory, destroyed with everything it allocated.
class Session {
public:
    explicit Session(const QByteArray& bytes) : Held(LibwmfInUse()), Bytes(bytes) {
        CheckHeader(Bytes);
        CheckSavedStates(Bytes);
        wmfAPI_Options options{};
        options.function = wmf_gd_function;
        unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (Fonts().Names.size() > 0) {
            options.fontdirs = Fonts().Folders;
            options.font.ps = Fonts().Mappings.data();
            flags |= WMF_OPT_FONTDIRS | WMF_OPT_FONTMAP;
        }
        if (wmf_api_create(&Api, flags, &options) != wmf_E_None || Api == nullptr) {
            Release();
            throw PlatformError(QStringLiteral("Metafiles cannot be drawn here"));
        }
        // A destructor does not run for a constructor that throws: a refused metafile releases here.
        try {
            Check(wmf_mem_open(Api, reinterpret_cast<unsigned char*>(Bytes.data()), long(Bytes.size())));
            Check(wmf_scan(Api, 0, &Box));
            if (!(Box.BR.x > Box.TL.x) || !(Box.BR.y > Box.TL.y) || !std::isfinite(Box.TL.x) ||
                !std::isfinite(Box.BR.y))
                throw PlatformError(QStringLiteral("Picture file is damaged: the metafile draws nothing"));
        } catch (...) {
            Release();
            throw;
        }
    }
    ~Session() { Release(); }

    void Release() {
        if (Api) wmf_api_destroy(Api);
        Api = nullptr;
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Check(wmf_error_t error) const {
        if (error != wmf_E_None) throw PlatformError(Describe(error));
    }

    std::lock_guard<std::mutex> Held;  // taken first, given back after the session is destroyed
    QByteArray Bytes;                  // libwmf reads from this copy; it must outlive the session
    wmfAPI* Api = nullptr;
    wmfD_Rect Box{};
};

}  // namespace

bool LooksLikeMetafile(const QByteArray& bytes) {
    if (bytes.size() >= 4 && Read32(bytes, 0) == PlaceableKey) return true;
    // A plain metafile header: type 1 (memory) or 2 (disk), header size 9 words, version 0x0100 or 0x0300.
    if (bytes.size() < 18) return false;
    const quint16 type = Read16(bytes, 0), size = Read16(bytes, 2), version = Read16(bytes, 4);
    return (type == 1 || type == 2) && size == 9 && (version == 0x0100 || version == 0x0300);
}

QSize NaturalTwips(const QByteArray& bytes) {
    Session session(bytes);
    unsigned int width = 0, height = 0;
    // At 1440 dots per inch the display size is the size in twips.
    session.Check(wmf_display_size(session.Api, &width, &height, 1440.0, 1440.0));
    if (width == 0 || height == 0 || width > 0x7FFFFFFu || height > 0x7FFFFFFu)
        throw PlatformError(QStringLiteral("Picture file is damaged: the metafile has no size"));
    return QSize(int(width), int(height));
}

QImage Render(const QByteArray& bytes, QSize pixels) {
    if (pixels.isEmpty() || pixels.width() > MaxRenderSide || pixels.height() > MaxRenderSide)
        throw PlatformError(QStringLiteral("Picture is too large to draw"));
    // libwmf hands its drawing over as a PNG stream and frees its own canvas when it does; the
    // stream goes into memory, never to disk.
    char* png = nullptr;
    size_t length = 0;
    FILE* stream = open_memstream(&png, &length);
    if (stream == nullptr) throw PlatformError(QStringLiteral("Out of memory drawing a metafile"));
    const auto release = qScopeGuard([&] {
        if (stream) std::fclose(stream);
        std::free(png);
    });
    {
        Session session(bytes);
        wmf_gd_t* device = WMF_GD_GetData(session.Api);
        device->type = wmf_gd_png;
        device->flags |= WMF_GD_OUTPUT_FILE;
        device->file = stream;
        device->bbox = session.Box;
        device->width = unsigned(pixels.width());
        device->height = unsigned(pixels.height());
        DrawingWatch watch;
        watch.Started.start();
        wmf_status_function(session.Api, &watch, &DrawingWatch::OnRecord);
        const wmf_error_t played = wmf_play(session.Api, 0, &session.Box);
        if (watch.TookTooLong) throw PlatformError(QStringLiteral("Picture file takes too long to draw"));
        session.Check(played);
    }
    std::fclose(stream);
    stream = nullptr;
    QImage image;
    if (length == 0 || !image.loadFromData(reinterpret_cast<const uchar*>(png), qsizetype(length), "PNG"))
        throw PlatformError(QStringLiteral("Picture file is damaged: nothing was drawn"));
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace Metafile
