// Counting mouse moves towards the end of the show: by event, and by distance for long jumps.
#include "show/MouseMoves.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Moves the pointer from start by step, count times, one event each; the number of the event that
// asks to close (1-based), 0 when none does.
int EndingEvent(QPoint start, QPoint step, int count, qint16 sensitivity, MouseMoveCounter& counter) {
    QPoint at = start;
    for (int i = 1; i <= count; ++i) {
        at += step;
        if (counter.Move(100.0, sensitivity, at)) return i;
    }
    return 0;
}

TEST(MouseMoveCounter, EveryEventCountsAndLongJumpsCountTheirDistance) {
    const struct {
        const char* what;
        QPoint step;
        int events;
        qint16 sensitivity;
        int ending;  // the event that asks to close, 0 for none
    } cases[] = {
        // Small moves count one each, as they always did: the MouseSensitivity-th ends the show.
        {"1 px moves at 10", {1, 0}, 20, 10, 10},
        {"4 px moves at 100", {0, 4}, 120, 100, 100},
        {"a nudge of a few pixels at 100", {3, 0}, 3, 100, 0},
        // A hand moved for about a second, folded by the X server into 26 events of 20 px:
        // 500 px in steps of 5 px after the first event.
        {"a second's sweep, coalesced, at 100", {20, 0}, 26, 100, 26},
        {"the same sweep at 500", {20, 0}, 26, 500, 0},
        {"one jump of 860 px at 100", {860, 0}, 1, 100, 0},  // the first event has no distance
        {"a diagonal of 30 x 40 px counts 50 px", {30, 40}, 11, 100, 11},
    };
    for (const auto& c : cases) {
        MouseMoveCounter counter;
        EXPECT_EQ(EndingEvent({500, 500}, c.step, c.events, c.sensitivity, counter), c.ending) << c.what;
    }
    // A jump once the pointer has been seen counts like the events it replaces.
    MouseMoveCounter jump;
    EXPECT_FALSE(jump.Move(100.0, 100, {100, 400}));
    EXPECT_TRUE(jump.Move(100.0, 100, {960, 400}));  // 860 px: 172 steps
    EXPECT_EQ(jump.MouseMoves, 173);
    // A pointer that does not move (moves sent with no place) still counts one each.
    MouseMoveCounter still;
    EXPECT_EQ(EndingEvent({640, 400}, {0, 0}, 12, 10, still), 10);
}

TEST(MouseMoveCounter, TheShowIsAskedOnceAndTheCountStartsAgainAfterAnHalfHour) {
    MouseMoveCounter counter;
    EXPECT_EQ(EndingEvent({0, 0}, {50, 0}, 3, 10, counter), 2);  // 1 + 10
    EXPECT_FALSE(counter.Move(100.0, 10, {400, 0}));  // past the mark: asked once only
    EXPECT_EQ(counter.FirstMoveTime, 100);
    EXPECT_EQ(counter.Steps({0, 0}, {0, 0}), 1);
    EXPECT_EQ(counter.Steps({0, 0}, {9, 0}), 1);
    EXPECT_EQ(counter.Steps({0, 0}, {10, 0}), 2);
    EXPECT_EQ(counter.Steps({0, 0}, {-200000, 0}), 32767);  // held to the count's range
    MouseMoveCounter late;
    late.Move(100.0, 10, {0, 0});
    late.Move(2100.5, 10, {1, 0});  // more than 2000 s after the first: counted, then reset
    EXPECT_EQ(late.MouseMoves, 0);
    EXPECT_EQ(late.FirstMoveTime, 0);
}

}  // namespace
