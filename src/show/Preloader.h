#pragma once

#include "platform/Picture.h"

#include <QDateTime>
#include <QFuture>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <optional>

// Decodes the next slide's picture in the background while the current one is on screen, so the
// tick that shows it does not wait for the decoder. Only decoding leaves the user-interface thread:
// the show asks for the picture in its own time and gets it, or the same error, as if it had read
// the file itself. Metafiles are drawn by libwmf on the user-interface thread and are not preloaded.
class Preloader {
public:
    Preloader();
    ~Preloader();

    // Starts decoding path for drawing at drawSize, unless that is already under way.
    void Request(const QString& path, QSize drawSize, double twipsPerPixelX, double twipsPerPixelY);

    // The picture decoded for path and drawSize, waiting for it if still under way; nothing when no
    // such request was made or the file has changed since. A failed decode throws its PlatformError.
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
        QSize DrawSize;
        QDateTime Modified;
        qint64 Size = -1;
        QFuture<Result> Work;
    };
    // One decoder thread of its own that stays for the whole show: a long show keeps a steady
    // number of threads (and of the files each holds), whatever else uses the shared pool.
    QThreadPool Decoder;
    std::optional<Pending> Next;
};
