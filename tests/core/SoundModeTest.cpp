/*
 * Checks how a sound mode is turned into its number in a show file and back, and into its header
 * line in a template. Both directions are plain lookups without shared state.
 */
#include "core/SoundMode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Brindlewick::SoundMode;

// 65537 is there for a reason: cut to sixteen bits it would be 1 and pass for Sync1, so the whole
// number has to be compared.
TEST(SoundMode, ShowFileNumbersReadBackAsTheirMode) {
    for (const SoundMode mode : {SoundMode::None, SoundMode::Sync1, SoundMode::Sync2, SoundMode::Async})
        EXPECT_EQ(Brindlewick::SoundModeOfNumber(Brindlewick::SoundModeNumber(mode)), mode);
    EXPECT_EQ(Brindlewick::SoundModeNumber(SoundMode::Sync1), 1);
    EXPECT_EQ(Brindlewick::SoundModeNumber(SoundMode::Sync2), 2);
    EXPECT_EQ(Brindlewick::SoundModeNumber(SoundMode::Async), 3);
    // A number that names no mode, as a damaged or foreign show file may hold, plays no sounds.
    for (const qint32 number : {-1, 4, 7, 32767, -32768, 65537})
        EXPECT_EQ(Brindlewick::SoundModeOfNumber(number), SoundMode::None) << number;
}

// None has no line of its own; its keyword is empty.
TEST(SoundMode, EachModeHasItsOwnHeaderLine) {
    EXPECT_EQ(Brindlewick::SoundModeKeyword(SoundMode::Sync1), QLatin1StringView("SOUNDSYNC=1"));
    EXPECT_EQ(Brindlewick::SoundModeKeyword(SoundMode::Sync2), QLatin1StringView("SOUNDSYNC=2"));
    EXPECT_EQ(Brindlewick::SoundModeKeyword(SoundMode::Async), QLatin1StringView("SOUNDASYNC"));
    EXPECT_TRUE(Brindlewick::SoundModeKeyword(SoundMode::None).isEmpty());
}

}  // namespace
