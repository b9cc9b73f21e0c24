/*
 * Turns pointer positions into a saturating count of moves and reports the call on which that
 * count crosses the sensitivity.
 */
#include "show/MouseMoves.h"

#include "core/NumberConventions.h"

#include <algorithm>
#include <cmath>

int MouseMoveCounter::Steps(QPoint from, QPoint to) {
    const QPoint d = to - from;
    const double travelled = std::hypot(double(d.x()), double(d.y()));
    // A jump of 30 by 40 pixels travels 50 and counts as 10 moves; one of 3 pixels still counts as
    // 1.
    return std::max(1, int(std::min(travelled / StepPixels, 32767.0)));
}

bool MouseMoveCounter::Move(double secondsSinceMidnight, qint16 mouseSensitivity, QPoint position) {
    const int steps = LastPosition ? Steps(*LastPosition, position) : 1;
    LastPosition = position;
    const int before = MouseMoves;
    MouseMoves = qint16(std::min(before + steps, 32767));
    const bool close = before < mouseSensitivity && MouseMoves >= mouseSensitivity;
    if (FirstMoveTime == 0) {
        FirstMoveTime = Numbers::ToInt32(secondsSinceMidnight);
    } else if (secondsSinceMidnight - FirstMoveTime > 2000) {
        FirstMoveTime = 0;
        MouseMoves = 0;
    }
    return close;
}
