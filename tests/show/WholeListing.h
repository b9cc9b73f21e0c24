#pragma once

#include "show/PictureSource.h"

#include <QDeadlineTimer>
#include <QThread>

// Takes in the whole of a folder's listing, which the show reads off its thread; false when it
// has not ended within a minute (a guard against a hang, not a measure of speed).
inline bool TakeWholeListing(PictureSource& pictures) {
    const QDeadlineTimer deadline(60000);
    while (!pictures.TakeListed()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(1);
    }
    return true;
}
