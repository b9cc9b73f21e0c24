#pragma once

#include "picture/Picture.h"

#include <QDateTime>
#include <QFuture>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The size a slide's picture is decoded at: the size it is drawn at on a show window of Window
// pixels. Stretched over the whole window (FillWindow) that is the window itself, whatever the
// picture's proportions; otherwise the picture's box of its own proportions, as the show places
// it. Never larger than the picture.
struct SlideDecodeTarget {
    QSize Window;
    double TwipsPerPixelX = 15, TwipsPerPixelY = 15;
    bool FillWindow = true;
    // Full screen: every transition but a slide stretches the picture into its box (the window, or
    // its proportional fit when not FillWindow).
    bool Stretched = false;

    QSize operator()(QSize naturalPixels) const;
    // The size a metafile of natural twips is drawn at on the show window, where it is drawn at the
    // size it is shown rather than decoded smaller: the stretched box, or its box at natural size
    // (scaled down whole when larger than the window). A slide transition over a stretched
    // metafile is the one case that draws it again, at its box, when it is shown.
    QSize MetafilePixels(QSize naturalTwips) const;
    bool operator==(const SlideDecodeTarget&) const = default;
};

// Reads and decodes the show's pictures on a thread of its own: the next slide's while the current
// one is on screen, and any other the show asks for. The user-interface thread never opens a
// picture file: a file that keeps open() or read() waiting (a FIFO, a file another program holds
// a lease on, a hung network file system) keeps only that thread waiting. The show waits for a
// picture in its event loop, so a key is obeyed meanwhile, and at most Deadline: then the slide
// fails with "Picture file takes too long to read", and a thread of its own takes the place of
// the one that is stuck. A metafile is drawn there too, at the size it is decoded for, so the show
// handles input however long it draws.
class Preloader {
public:
    using Reader = std::function<Picture(const QString& path, const SlideDecodeTarget& target)>;
    static constexpr int DefaultDeadlineMs = 15000;

    // reader: what the thread does with a file (the picture loader unless a test says otherwise).
    explicit Preloader(Reader reader = {}, int deadlineMs = DefaultDeadlineMs);
    ~Preloader();

    // Starts reading path for drawing at target, unless that is already under way.
    void Request(const QString& path, const SlideDecodeTarget& target);
    // The same, stretched over drawSize.
    void Request(const QString& path, QSize drawSize, double twipsPerPixelX, double twipsPerPixelY);

    // The picture read for path and target, waiting for it (in the event loop) if still under way;
    // nothing when no such request was made, the file has changed since, or *exiting became true
    // while waiting. A failed decode throws its PlatformError; so does a wait past the deadline.
    std::optional<Picture> Take(const QString& path, const SlideDecodeTarget& target, const qint16* exiting = nullptr);
    std::optional<Picture> Take(const QString& path, QSize drawSize);

    // The picture of path for target, from a request made earlier or read now on the thread;
    // nothing only when *exiting became true meanwhile.
    std::optional<Picture> Load(const QString& path, const SlideDecodeTarget& target, const qint16* exiting = nullptr);

    // Waits until a read under way has finished (at most the deadline).
    void Wait();

    // What the thread does by default: the picture loader, a metafile drawn as well.
    static Picture Read(const QString& path, const SlideDecodeTarget& target);

private:
    struct Result {
        Picture Decoded;
        QString Error;
    };
    struct Pending {
        QString Path;
        SlideDecodeTarget Target;
        QDateTime Modified;
        qint64 Size = -1;
        QFuture<Result> Work;
    };
    // Waits in the event loop until work is done, exiting is set or the deadline has passed.
    bool WaitFor(const QFuture<Result>& work, const qint16* exiting) const;
    // A thread stuck in a read is left to it; later reads go to a new one.
    void Abandon();

    Reader ReadFile;
    int DeadlineMs;
    // One reading thread of its own that stays for the whole show: a long show keeps a steady
    // number of threads (and of the files each holds), whatever else uses the shared pool.
    std::unique_ptr<QThreadPool> Decoder;
    std::vector<std::unique_ptr<QThreadPool>> Stuck;
    std::optional<Pending> Next;
};
