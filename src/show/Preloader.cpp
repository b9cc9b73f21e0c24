#include "show/Preloader.h"

#include "platform/Metafile.h"
#include "core/PlatformError.h"

#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// A metafile under another name is drawn where the show handles input meanwhile, not here: a
// drawing on this thread would keep the show waiting for it, deaf to keys.
bool NamesAMetafile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && Metafile::LooksLikeMetafile(file.read(22));
}

}  // namespace

Preloader::Preloader() {
    Decoder.setMaxThreadCount(1);
    Decoder.setExpiryTimeout(-1);
}

Preloader::~Preloader() {
    if (Next) Next->Work.waitForFinished();
}

void Preloader::Request(const QString& path, QSize drawSize, double tppX, double tppY) {
    if (Next && Next->Path == path && Next->DrawSize == drawSize) return;
    if (path.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive) || NamesAMetafile(path)) return;
    if (Next) Next->Work.waitForFinished();
    const QFileInfo info(path);
    Pending pending{path, drawSize, info.lastModified(), info.size(), {}};
    pending.Work = QtConcurrent::run(&Decoder, [path, drawSize, tppX, tppY] {
        Result result;
        try {
            result.Decoded = LoadPicture(path, drawSize, tppX, tppY);
        } catch (const PlatformError& error) {
            result.Error = error.Description;
        }
        return result;
    });
    Next = std::move(pending);
}

std::optional<Picture> Preloader::Take(const QString& path, QSize drawSize) {
    if (!Next || Next->Path != path || Next->DrawSize != drawSize) return std::nullopt;
    Pending pending = std::move(*Next);
    Next.reset();
    const Result result = pending.Work.result();
    // A file replaced since the request is read afresh.
    const QFileInfo info(path);
    if (info.lastModified() != pending.Modified || info.size() != pending.Size) return std::nullopt;
    if (!result.Error.isEmpty()) throw PlatformError(result.Error);
    return result.Decoded;
}

void Preloader::Wait() {
    if (Next) Next->Work.waitForFinished();
}
