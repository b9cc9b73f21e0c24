// The hold on the show's two timers: those that ran run again, however the work ends.
#include "show/Pacing.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(TimerHoldTest, OnlyTheTimersThatRanRunAgainAlsoAfterAFailure) {
    const struct {
        bool Ran1, Ran2, Fails;
    } cases[] = {{true, true, false}, {true, false, false}, {false, true, true}, {false, false, true}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Ran1 << c.Ran2 << c.Fails);
        QTimer timer1, timer2;
        qint16 delay = 0, exiting = 0;
        Pacing pace(timer1, timer2, delay, exiting);
        if (c.Ran1) timer1.start(60000);
        if (c.Ran2) timer2.start(60000);
        try {
            const TimerHold hold(pace);
            EXPECT_FALSE(timer1.isActive());
            EXPECT_FALSE(timer2.isActive());
            {
                // A hold within a hold finds nothing running and starts nothing.
                const TimerHold inner(pace);
            }
            EXPECT_FALSE(timer1.isActive());
            EXPECT_FALSE(timer2.isActive());
            if (c.Fails) throw std::runtime_error("a bad slide");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(timer1.isActive(), c.Ran1);
        EXPECT_EQ(timer2.isActive(), c.Ran2);
    }
}

}  // namespace
