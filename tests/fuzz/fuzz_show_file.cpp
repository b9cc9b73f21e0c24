// The show directory and trailer reader over a file made of the fuzz input: the slide table and
// positions come out, or an error; every picture and sound it hands out (empty ones too) lies
// before the directory.
#include "core/PlatformError.h"
#include "showfile/ShowLayout.h"
#include "showfile/ShowReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/input.scr");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    Brindlewick::SlideTable slides;
    Brindlewick::PositionTables positions;
    try {
        if (!ReadSCR(path, slides, positions)) return 0;
    } catch (const PlatformError&) {
    }
    if (slides.ImageNames.size() > Brindlewick::TableSize) std::abort();
    const qint64 trailer = qint64(size) - ShowLayout::TrailerLength;
    const qint16 exiting = 0;
    for (int i = 0; i < slides.ImageNames.size(); ++i) {
        for (const auto& [start, end] : {std::pair{positions.ImageStarts[size_t(i)], positions.ImageEnds[size_t(i)]},
                                         std::pair{positions.SoundStarts[size_t(i)], positions.SoundEnds[size_t(i)]}}) {
            if (start == 0) continue;
            // start = end is an item stored empty; an end before its start is never handed out.
            if (start < 1 || end < start || end - 1 > trailer) std::abort();
        }
        try {
            LoadImbeddedImage(path, positions, i, folder.path() + QStringLiteral("/picture.pic"), exiting);
            LoadImbeddedSound(path, positions, i, folder.path(), exiting);
        } catch (const PlatformError&) {
        }
    }
    return 0;
}
