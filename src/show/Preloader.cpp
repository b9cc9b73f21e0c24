#include "show/Preloader.h"

#include "show/PicturePlacement.h"

#include "core/PlatformError.h"
#include "core/Twips.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

QSize SlideDecodeTarget::operator()(QSize natural) const {
    if (Window.isEmpty() || natural.isEmpty()) return natural;
    if (FillWindow) return DecodeSize(natural, Window);
    // Measured in twips as the show measures the window and the picture, then back to pixels.
    const TwipScale scale{TwipsPerPixelX, TwipsPerPixelY};
    const QSize box = PicturePlacement(scale.Twips(Window), scale.Twips(natural)).Box();
    return scale.BoxPixels(box).boundedTo(natural);
}

QSize SlideDecodeTarget::MetafilePixels(QSize naturalTwips) const {
    const TwipScale scale{TwipsPerPixelX, TwipsPerPixelY};
    if (Window.isEmpty() || naturalTwips.isEmpty()) return scale.BoxPixels(naturalTwips);
    // As the show's layout of the slide measures it (show/SlideLayout.cpp).
    const PicturePlacement place(scale.Twips(Window), naturalTwips);
    if (Stretched) return scale.BoxPixels(place.Picture1(true, !FillWindow, false, 0, 0).size());
    return scale.BoxPixels(place.Box());
}

namespace {

std::unique_ptr<QThreadPool> OneThread() {
    auto pool = std::make_unique<QThreadPool>();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    return pool;
}

}  // namespace

Picture Preloader::Read(const QString& path, const SlideDecodeTarget& target) {
    Picture picture = ReadPictureFitted(path, target, target.TwipsPerPixelX, target.TwipsPerPixelY);
    // A metafile is drawn here, on the reading thread, at the size the show will draw it.
    if (picture.IsMetafile()) picture.PrepareForSize(target.MetafilePixels(picture.NaturalTwips()));
    return picture;
}

Preloader::Preloader(Reader reader, int deadlineMs)
    : ReadFile(reader ? std::move(reader) : Reader(&Preloader::Read)), DeadlineMs(deadlineMs), Decoder(OneThread()) {}

Preloader::~Preloader() {
    // A thread still stuck when the show ends is left to the process's end.
    if (!Decoder->waitForDone(DeadlineMs)) (void)Decoder.release();
    for (std::unique_ptr<QThreadPool>& pool : Stuck)
        if (!pool->waitForDone(DeadlineMs)) (void)pool.release();
}

void Preloader::Request(const QString& path, QSize drawSize, double tppX, double tppY) {
    Request(path, SlideDecodeTarget{drawSize, tppX, tppY, true, true});
}

void Preloader::Request(const QString& path, const SlideDecodeTarget& target) {
    if (Next && Next->Path == path && Next->Target == target) return;
    // A read no longer wanted finishes on its own; one that does not is no reason to wait here.
    if (Next && !Next->Work.isFinished()) Abandon();
    const QFileInfo info(path);
    Pending pending{path, target, info.lastModified(), info.size(), {}};
    pending.Work = QtConcurrent::run(Decoder.get(), [read = ReadFile, path, target] {
        Result result;
        try {
            result.Decoded = read(path, target);
        } catch (const PlatformError& error) {
            result.Error = error.Description;
        }
        return result;
    });
    Next = std::move(pending);
}

void Preloader::Abandon() {
    // Threads left earlier that have finished since go now; this one's thread ends once its read
    // does, instead of waiting for more.
    std::erase_if(Stuck, [](const std::unique_ptr<QThreadPool>& pool) { return pool->waitForDone(0); });
    Decoder->setExpiryTimeout(0);
    Stuck.push_back(std::move(Decoder));
    Decoder = OneThread();
    Next.reset();
}

bool Preloader::WaitFor(const QFuture<Result>& work, const qint16* exiting) const {
    if (work.isFinished()) return true;
    QElapsedTimer clock;
    clock.start();
    QFutureWatcher<Result> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<Result>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(work);
    // The flag that ends the show is looked at every 50 ms; the keys that set it are handled at once.
    QTimer look;
    look.setInterval(50);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if ((exiting && *exiting) || clock.elapsed() >= DeadlineMs) loop.quit();
    });
    look.start();
    if (!work.isFinished()) loop.exec();
    return work.isFinished();
}

std::optional<Picture> Preloader::Take(const QString& path, QSize drawSize) {
    if (!Next || Next->Target.Window != drawSize || !Next->Target.FillWindow) return std::nullopt;
    const SlideDecodeTarget target = Next->Target;
    return Take(path, target);
}

std::optional<Picture> Preloader::Take(const QString& path, const SlideDecodeTarget& target, const qint16* exiting) {
    if (!Next || Next->Path != path || Next->Target != target) return std::nullopt;
    if (!WaitFor(Next->Work, exiting)) {
        if (exiting && *exiting) return std::nullopt;
        Abandon();
        throw PlatformError(QStringLiteral("Picture file takes too long to read: %1").arg(QFileInfo(path).fileName()));
    }
    Pending pending = std::move(*Next);
    Next.reset();
    const Result result = pending.Work.result();
    // A file replaced since the request is read afresh.
    const QFileInfo info(path);
    if (info.lastModified() != pending.Modified || info.size() != pending.Size) return std::nullopt;
    if (!result.Error.isEmpty()) throw PlatformError(result.Error);
    return result.Decoded;
}

std::optional<Picture> Preloader::Load(const QString& path, const SlideDecodeTarget& target, const qint16* exiting) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        Request(path, target);
        if (std::optional<Picture> picture = Take(path, target, exiting)) return picture;
        if (exiting && *exiting) return std::nullopt;
    }
    throw PlatformError(QStringLiteral("Picture file changes while it is read: %1").arg(QFileInfo(path).fileName()));
}

void Preloader::Wait() {
    if (Next) WaitFor(Next->Work, nullptr);
}
