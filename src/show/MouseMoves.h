#pragma once

#include <QtGlobal>

// Counting mouse moves towards the end of the show: MouseSensitivity moves end it, unless they
// are spread over more than 2000 seconds, which starts the count again.
struct MouseMoveCounter {
    qint16 MouseMoves = 0;
    qint32 FirstMoveTime = 0;  // whole seconds since midnight of the first counted move; 0 = none

    // One move at secondsSinceMidnight; true when it is the move that asks the show to close.
    bool Move(double secondsSinceMidnight, qint16 mouseSensitivity);
};
