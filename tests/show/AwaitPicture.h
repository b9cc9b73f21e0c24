#pragma once

// The show is handed its pictures from the event loop (the preloader's thread reads them): a test
// waits for the answer in an event loop of its own, with a guard against a hang.
#include "show/PictureSource.h"
#include "show/Preloader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <optional>

// The answer ask hands its callback; once *exiting is set, cancel is called and nothing is given.
inline Preloader::Outcome AwaitOutcome(const std::function<void(Preloader::Done)>& ask,
                                       const std::function<void()>& cancel = {}, const qint16* exiting = nullptr) {
    std::optional<Preloader::Outcome> outcome;
    ask([&](Preloader::Outcome given) { outcome = std::move(given); });
    const QDeadlineTimer guard(60000);
    QTimer wake;
    wake.start(10);
    while (!outcome && !guard.hasExpired()) {
        if (exiting && *exiting) {
            if (cancel) cancel();
            return {};
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return outcome.value_or(Preloader::Outcome{});
}

// Slide index's picture from pictures, as the show takes it; an unreadable one throws.
inline std::optional<Picture> TakePicture(PictureSource& pictures, int index, QSize drawSize) {
    const std::optional<QString> file = pictures.PictureFile(index);
    if (!file) return std::nullopt;
    return AwaitOutcome([&](Preloader::Done done) { pictures.Reader().Load(*file, pictures.Target(drawSize), std::move(done)); },
                        [&] { pictures.Cancel(); })
        .Get();
}
