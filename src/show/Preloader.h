#pragma once

#include "picture/Picture.h"

#include "core/PlatformError.h"

#include <QDateTime>
#include <QFuture>
#include <QFutureWatcher>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <QTimer>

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
// a lease on, a hung network file system) keeps only that thread waiting. The show never waits for
// a picture: it asks, goes back to its event loop (a key is obeyed meanwhile), and is handed the
// finished picture, or after Deadline the failure "Picture file takes too long to read", and a
// thread of its own takes the place of the one that is stuck. A metafile is drawn there too, at the
// size it is decoded for, so the show handles input however long it draws.
class Preloader {
public:
    using Reader = std::function<Picture(const QString& path, const SlideDecodeTarget& target)>;
    static constexpr int DefaultDeadlineMs = 15000;

    // What the show is handed: a picture, nothing, or the error of a failed read.
    struct Outcome {
        std::optional<Picture> Decoded;
        std::optional<PlatformError> Error;
        // The picture or nothing; a failed read throws its PlatformError.
        std::optional<Picture> Get() const {
            if (Error) throw *Error;
            return Decoded;
        }
    };
    using Done = std::function<void(Outcome)>;

    // reader: what the thread does with a file (the picture loader unless a test says otherwise).
    explicit Preloader(Reader reader = {}, int deadlineMs = DefaultDeadlineMs);
    ~Preloader();
    Preloader(const Preloader&) = delete;
    Preloader& operator=(const Preloader&) = delete;

    // Starts reading path for drawing at target, unless that is already under way.
    void Request(const QString& path, const SlideDecodeTarget& target);
    // The same, stretched over drawSize.
    void Request(const QString& path, QSize drawSize, double twipsPerPixelX, double twipsPerPixelY);

    // Hands done the picture read for path and target once it is read (at once where it is):
    // nothing when no such request was made or the file has changed since; a failed decode, or a
    // read past the deadline, as its error. One answer is awaited at a time: a new Take, Load or
    // Cancel drops the one before.
    void Take(const QString& path, const SlideDecodeTarget& target, Done done);
    void Take(const QString& path, QSize drawSize, Done done);

    // Hands done the picture of path for target, from a request made earlier or read now on the
    // thread (again, up to three times, where the file changes while it is read).
    void Load(const QString& path, const SlideDecodeTarget& target, Done done);

    // The answer awaited is not given (the show is ending, or wants another picture).
    void Cancel();

    // Blocks until a read under way has finished: for tests and benchmarks, never the show.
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
    // The read awaited has finished, or its deadline has passed.
    void Finished();
    void TooLong();
    void Answer(Outcome outcome);
    void LoadAttempt(const QString& path, const SlideDecodeTarget& target, int attempt, Done done);
    // A thread stuck in a read is left to it; later reads go to a new one.
    void Abandon();

    Reader ReadFile;
    int DeadlineMs;
    // One reading thread of its own that stays for the whole show: a long show keeps a steady
    // number of threads (and of the files each holds), whatever else uses the shared pool.
    std::unique_ptr<QThreadPool> Decoder;
    std::vector<std::unique_ptr<QThreadPool>> Stuck;
    std::optional<Pending> Next;
    // The answer awaited, the watch on its read and the deadline of its wait.
    Done Awaited;
    QFutureWatcher<Result> Watch;
    QTimer Deadline;
};
