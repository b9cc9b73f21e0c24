#pragma once

#include "platform/Picture.h"

#include <QDateTime>
#include <QFuture>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <optional>

// The size a slide's picture is decoded at: the size it is drawn at on a show window of Window
// pixels. Stretched over the whole window (FillWindow) that is the window itself, whatever the
// picture's proportions; otherwise the picture's box of its own proportions, as the show places
// it. Never larger than the picture.
struct SlideDecodeTarget {
    QSize Window;
    double TwipsPerPixelX = 15, TwipsPerPixelY = 15;
    bool FillWindow = true;

    QSize operator()(QSize naturalPixels) const;
    bool operator==(const SlideDecodeTarget&) const = default;
};

// Decodes the next slide's picture in the background while the current one is on screen, so the
// tick that shows it does not wait for the decoder. Only decoding leaves the user-interface thread:
// the show asks for the picture in its own time and gets it, or the same error, as if it had read
// the file itself. Metafiles are drawn by libwmf on the user-interface thread and are not preloaded.
class Preloader {
public:
    Preloader();
    ~Preloader();

    // Starts decoding path for drawing at target, unless that is already under way.
    void Request(const QString& path, const SlideDecodeTarget& target);
    // The same, stretched over drawSize.
    void Request(const QString& path, QSize drawSize, double twipsPerPixelX, double twipsPerPixelY);

    // The picture decoded for path and target, waiting for it if still under way; nothing when no
    // such request was made or the file has changed since. A failed decode throws its PlatformError.
    std::optional<Picture> Take(const QString& path, const SlideDecodeTarget& target);
    std::optional<Picture> Take(const QString& path, QSize drawSize);

    // Waits until a decode under way has finished.
    void Wait();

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
    // One decoder thread of its own that stays for the whole show: a long show keeps a steady
    // number of threads (and of the files each holds), whatever else uses the shared pool.
    QThreadPool Decoder;
    std::optional<Pending> Next;
};
