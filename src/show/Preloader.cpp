#include "show/Preloader.h"

#include "show/PicturePlacement.h"

#include "core/PlatformError.h"
#include "core/Twips.h"
#include "picture/RecycledImage.h"

#include <QFileInfo>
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
    // A slide is decoded at most at the window's size (a sideways photo too: its upright picture
    // is bounded by the window), so the buffer its pixels go to is made for the whole window once,
    // and every slide after reuses it, whatever its size.
    const RecycledImageRoom room(target.Window);
    Picture picture = ReadPictureFitted(path, target, target.TwipsPerPixelX, target.TwipsPerPixelY);
    // A metafile is drawn here, on the reading thread, at the size the show will draw it.
    if (picture.IsMetafile()) picture.PrepareForSize(target.MetafilePixels(picture.NaturalTwips()));
    return picture;
}

Preloader::Preloader(Reader reader, int deadlineMs)
    : ReadFile(reader ? std::move(reader) : Reader(&Preloader::Read)), DeadlineMs(deadlineMs), Decoder(OneThread()) {
    Deadline.setSingleShot(true);
    QObject::connect(&Watch, &QFutureWatcher<Result>::finished, [this] { Finished(); });
    QObject::connect(&Deadline, &QTimer::timeout, [this] { TooLong(); });
}

Preloader::~Preloader() {
    Cancel();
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

void Preloader::Cancel() {
    // A watch that still reports its read finds nobody waiting (Finished).
    Awaited = nullptr;
    Deadline.stop();
}

void Preloader::Take(const QString& path, QSize drawSize, Done done) {
    if (!Next || Next->Target.Window != drawSize || !Next->Target.FillWindow) {
        Cancel();
        done({});
        return;
    }
    const SlideDecodeTarget target = Next->Target;
    Take(path, target, std::move(done));
}

void Preloader::Take(const QString& path, const SlideDecodeTarget& target, Done done) {
    Cancel();
    if (!Next || Next->Path != path || Next->Target != target) {
        done({});
        return;
    }
    Awaited = std::move(done);
    if (Next->Work.isFinished()) {
        Finished();
        return;
    }
    // The show's events go on meanwhile; the answer comes when the read ends, or at the deadline.
    Deadline.start(DeadlineMs);
    Watch.setFuture(Next->Work);
}

void Preloader::TooLong() {
    if (!Awaited || !Next) return;
    const QString name = QFileInfo(Next->Path).fileName();
    Abandon();
    Answer({std::nullopt, PlatformError(QStringLiteral("Picture file takes too long to read: %1").arg(name))});
}

void Preloader::Finished() {
    if (!Awaited || !Next || !Next->Work.isFinished()) return;
    Pending pending = std::move(*Next);
    Next.reset();
    // Taken, not copied: the future (and the watch's copy of it) would otherwise keep the decoded
    // picture alive after the slide has let go of it, one screen-sized picture too many.
    const Result result = pending.Work.takeResult();
    // A file replaced since the request is read afresh.
    const QFileInfo info(pending.Path);
    if (info.lastModified() != pending.Modified || info.size() != pending.Size) return Answer({});
    if (!result.Error.isEmpty()) return Answer({std::nullopt, PlatformError(result.Error)});
    Answer({result.Decoded, std::nullopt});
}

void Preloader::Answer(Outcome outcome) {
    Done done = std::exchange(Awaited, {});
    Cancel();
    if (done) done(std::move(outcome));
}

void Preloader::Load(const QString& path, const SlideDecodeTarget& target, Done done) {
    LoadAttempt(path, target, 0, std::move(done));
}

void Preloader::LoadAttempt(const QString& path, const SlideDecodeTarget& target, int attempt, Done done) {
    Request(path, target);
    Take(path, target, [this, path, target, attempt, done = std::move(done)](Outcome outcome) {
        if (outcome.Decoded || outcome.Error) return done(std::move(outcome));
        if (attempt + 1 < 3) return LoadAttempt(path, target, attempt + 1, done);
        done({std::nullopt,
              PlatformError(QStringLiteral("Picture file changes while it is read: %1").arg(QFileInfo(path).fileName()))});
    });
}

void Preloader::Wait() {
    if (Next) Next->Work.waitForFinished();
}
