#pragma once

// A transition's steps run as the show runs them: one at a time on its pace's step timer, the
// pauses waited in the event loop.
#include "show/Pacing.h"

#include <QEventLoop>

inline void RunSteps(Pacing& pace, TransitionSteps steps) {
    QEventLoop loop;
    bool done = false;
    pace.Run(std::move(steps), [&](std::exception_ptr) {
        done = true;
        loop.quit();
    });
    if (!done) loop.exec();
}
