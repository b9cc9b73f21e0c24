// The decisions of each slide: the next slide, its transition and Picture1's place.
#include "show/Sequencing.h"

#include "core/NumberConventions.h"
#include "config/Settings.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

// Keeps the top 53 of the generator's 64 bits and scales them by 2^-53, so a draw can be 0 but
// never 1. The shared pointer lets copies of the returned function advance one common sequence.
std::function<double()> Seeded(quint64 seed) {
    auto generator = std::make_shared<std::mt19937_64>(seed);
    return [generator] { return double((*generator)() >> 11) * 0x1.0p-53; };
}

TEST(Sequencing, SequentialOrderWrapsAndRandomOrderStaysInRange) {
    int current = -1;
    std::vector<int> shown;
    // Each result is fed back as the current slide; -1 stands for none shown yet, so the walk
    // begins at 0. The empty function would throw if list order ever drew.
    for (int i = 0; i < 5; ++i) shown.push_back(current = Sequencing::NextSlide(3, current, false, {}));
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(Sequencing::NextSlide(1, 0, false, {}), 0);
    const auto rnd = Seeded(3);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int slide = Sequencing::NextSlide(2, 0, true, rnd);
        ASSERT_GE(slide, 0);
        ASSERT_LT(slide, 2);
        seen.insert(slide);
    }
    // The current slide is 0 throughout, so seeing both values shows that a random pick may repeat
    // it.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(Sequencing::NextSlide(10, 4, true, [] { return 0.999999; }), 9);
}

TEST(Sequencing, TransitionNames) {
    Brindlewick::DissolveTable names;
    FillDissolveNames(names);
    const auto rnd = Seeded(11);
    // A slide's own name, the first argument, wins; when it is empty the second one applies.
    EXPECT_EQ(Sequencing::TransitionName("Left To Right", "Normal", names, rnd), "Left To Right");
    EXPECT_EQ(Sequencing::TransitionName("", "Top To Bottom", names, rnd), "Top To Bottom");
    EXPECT_EQ(Sequencing::TransitionName("random blocks", "Normal", names, rnd), "random blocks");
    std::set<QString> picked;
    for (int i = 0; i < 2000; ++i) {
        const QString name = Sequencing::TransitionName("", "Random", names, rnd);
        ASSERT_NE(name, "Random");
        picked.insert(name);
    }
    EXPECT_EQ(picked.size(), 14u);
    EXPECT_EQ(Sequencing::TransitionName("Random", "Normal", names, [] { return 0.0; }), "Normal");
    EXPECT_EQ(Sequencing::TransitionName("Random", "Normal", names, [] { return 0.9999999; }), "Slide Left To Center");
}

TEST(Sequencing, RandomOffsetsCoverTheSpareRoomInclusive) {
    EXPECT_EQ(Sequencing::RandomOffset(15360, 14360, 0.0), 0);
    // 15360 - 14360 + 1 = 1001, and 1001 * 0.9999999 is just under 1001, giving 1000.
    EXPECT_EQ(Sequencing::RandomOffset(15360, 14360, 0.9999999), 1000);
    // Larger than the room: -4639 * 0.5 = -2319.5, where the rounding direction matters.
    EXPECT_EQ(Sequencing::RandomOffset(15360, 20000, 0.5), Numbers::Floor32((15360 - 20000 + 1) * 0.5));
}

}  // namespace
