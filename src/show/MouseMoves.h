#pragma once

#include <QPoint>
#include <QtGlobal>

#include <optional>

// Counting mouse moves towards the end of the show: MouseSensitivity moves end it, unless they
// are spread over more than 2000 seconds, which starts the count again.
//
// A move counts once, or once for every StepPixels it travels when it travels further: an X server
// (and Qt, while the show is busy drawing) folds the motion of a quick hand into a few events of
// long jumps, which would otherwise count for far less than the same movement made slowly. So a
// hand moved for about a second ends the show at the default of 100 however its motion arrives.
struct MouseMoveCounter {
    static constexpr int StepPixels = 5;

    qint16 MouseMoves = 0;
    qint32 FirstMoveTime = 0;  // whole seconds since midnight of the first counted move; 0 = none
    std::optional<QPoint> LastPosition;  // where the pointer was at the last move

    // One move to position (in the screen's logical pixels) at secondsSinceMidnight; true when it
    // is the move that brings the count to mouseSensitivity and so asks the show to close.
    bool Move(double secondsSinceMidnight, qint16 mouseSensitivity, QPoint position);

    // How many moves one event counts for, having travelled from one place to the other.
    static int Steps(QPoint from, QPoint to);
};
