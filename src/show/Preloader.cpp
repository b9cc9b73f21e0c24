#include "show/Preloader.h"

#include "show/PicturePlacement.h"

#include "platform/Metafile.h"
#include "core/PlatformError.h"

#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

// A metafile under another name is drawn where the show handles input meanwhile, not here: a
// drawing on this thread would keep the show waiting for it, deaf to keys.
bool NamesAMetafile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && Metafile::LooksLikeMetafile(file.read(22));
}

}  // namespace

QSize SlideDecodeTarget::operator()(QSize natural) const {
    if (Window.isEmpty() || natural.isEmpty()) return natural;
    if (FillWindow) return DecodeSize(natural, Window);
    // Measured in twips as the show measures the window and the picture, then back to pixels.
    const double tppX = TwipsPerPixelX, tppY = TwipsPerPixelY;
    const QSize window(int(Window.width() * tppX), int(Window.height() * tppY));
    const QSize twips(int(std::lround(natural.width() * tppX)), int(std::lround(natural.height() * tppY)));
    const QSize box = PicturePlacement(window, twips).Box();
    const QSize pixels(std::max(1, int(std::lround(box.width() / tppX))), std::max(1, int(std::lround(box.height() / tppY))));
    return pixels.boundedTo(natural);
}

Preloader::Preloader() {
    Decoder.setMaxThreadCount(1);
    Decoder.setExpiryTimeout(-1);
}

Preloader::~Preloader() {
    if (Next) Next->Work.waitForFinished();
}

void Preloader::Request(const QString& path, QSize drawSize, double tppX, double tppY) {
    Request(path, SlideDecodeTarget{drawSize, tppX, tppY, true});
}

void Preloader::Request(const QString& path, const SlideDecodeTarget& target) {
    if (Next && Next->Path == path && Next->Target == target) return;
    if (path.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive) || NamesAMetafile(path)) return;
    if (Next) Next->Work.waitForFinished();
    const QFileInfo info(path);
    Pending pending{path, target, info.lastModified(), info.size(), {}};
    pending.Work = QtConcurrent::run(&Decoder, [path, target] {
        Result result;
        try {
            result.Decoded = LoadPictureFitted(path, target, target.TwipsPerPixelX, target.TwipsPerPixelY);
        } catch (const PlatformError& error) {
            result.Error = error.Description;
        }
        return result;
    });
    Next = std::move(pending);
}

std::optional<Picture> Preloader::Take(const QString& path, QSize drawSize) {
    if (!Next || Next->Target.Window != drawSize || !Next->Target.FillWindow) return std::nullopt;
    const SlideDecodeTarget target = Next->Target;
    return Take(path, target);
}

std::optional<Picture> Preloader::Take(const QString& path, const SlideDecodeTarget& target) {
    if (!Next || Next->Path != path || Next->Target != target) return std::nullopt;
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
