#include "show/MouseMoves.h"

#include "core/NumberConventions.h"

bool MouseMoveCounter::Move(double secondsSinceMidnight, qint16 mouseSensitivity) {
    MouseMoves = qint16(MouseMoves + 1);
    const bool close = MouseMoves == mouseSensitivity;
    if (FirstMoveTime == 0) {
        FirstMoveTime = Numbers::ToInt32(secondsSinceMidnight);
    } else if (secondsSinceMidnight - FirstMoveTime > 2000) {
        FirstMoveTime = 0;
        MouseMoves = 0;
    }
    return close;
}
