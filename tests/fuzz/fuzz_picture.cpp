// The picture loader over any bytes: libjpeg-turbo, libheif (HEIC, AVIF), Qt's readers, and
// libwmf for what looks like a metafile.
// A picture may come out or an error; nothing else may happen.
#include "picture/Metafile.h"
#include "picture/Picture.h"
#include "core/PlatformError.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The image format plugins are found through the application's library paths.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        if (Metafile::LooksLikeMetafile(bytes)) {
            Metafile::NaturalTwips(bytes);
            Metafile::Render(bytes, QSize(64, 48));
        } else {
            LoadRaster(QStringLiteral("fuzz"), bytes, QSize(256, 256), 15, 15);
            // Drawn smaller than it decodes at any scale: the rows are averaged down as they come.
            LoadRaster(QStringLiteral("fuzz"), bytes, QSize(7, 5), 15, 15);
        }
    } catch (const PlatformError&) {
    }
    return 0;
}
