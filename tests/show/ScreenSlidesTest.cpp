// Which slide each screen shows: in order the screens walk the list together, screen k starting k
// after the first; shuffled, no screen shows what another shows while there are slides enough.
#include "show/ScreenSlides.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

// Ticks of a show on screens screens of count slides: every screen's slides, screen by screen. In
// list order the first screen walks the list by itself, as the show's order does.
std::vector<std::vector<int>> Ticks(int count, int screens, int ticks, const std::function<int()>& draw) {
    std::vector<int> shown(size_t(screens), -1);
    auto seen = std::vector<std::vector<int>>(size_t(screens));
    for (int t = 0; t < ticks; ++t) {
        for (int k = 0; k < screens; ++k) {
            std::vector<int> others;
            for (int j = 0; j < screens; ++j)
                if (j != k && shown[size_t(j)] >= 0) others.push_back(shown[size_t(j)]);
            if (k == 0 && !draw) shown[0] = (shown[0] + 1) % count;
            else shown[size_t(k)] = ScreenSlides::Next(count, {k, shown[0]}, others, draw);
            seen[size_t(k)].push_back(shown[size_t(k)]);
        }
    }
    return seen;
}

TEST(ScreenSlides, InOrderScreenKShowsTheSlideKAfterTheFirstScreens) {
    EXPECT_EQ(Ticks(7, 3, 3, {}), (std::vector<std::vector<int>>{{0, 1, 2}, {1, 2, 3}, {2, 3, 4}}));
    EXPECT_EQ(Ticks(4, 2, 5, {}), (std::vector<std::vector<int>>{{0, 1, 2, 3, 0}, {1, 2, 3, 0, 1}}));
    // Fewer slides than screens: they repeat, nothing breaks.
    EXPECT_EQ(Ticks(1, 2, 2, {}), (std::vector<std::vector<int>>{{0, 0}, {0, 0}}));
    // A screen that comes later takes the slide its place gives.
    EXPECT_EQ(ScreenSlides::Next(6, {2, 4}, {4, 5}, {}), 0);
}

TEST(ScreenSlides, ShuffledNoTwoScreensShowTheSameSlide) {
    for (const int count : {3, 4, 10}) {
        std::mt19937 generator(count);
        const auto draw = [&] { return int(generator() % unsigned(count)); };
        const auto seen = Ticks(count, 3, 200, draw);
        for (size_t t = 0; t < seen[0].size(); ++t) {
            const std::set<int> now{seen[0][t], seen[1][t], seen[2][t]};
            EXPECT_EQ(now.size(), 3u) << "count " << count << " tick " << t;
        }
    }
    // A shuffle that keeps drawing a taken slide settles on the next free one.
    EXPECT_EQ(ScreenSlides::Next(5, {1, 2}, {2}, [] { return 2; }), 3);
}

}  // namespace
