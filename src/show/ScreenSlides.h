#pragma once

#include <functional>
#include <vector>

// Which slide each of the other screens shows when every screen has a show of its own, without a
// window. One list feeds them all: in order, screen k shows the slide k after the first screen's
// (so at the start screen k shows slide k); shuffled, every screen draws from the same shuffle.
// Either way no screen shows a slide another screen shows at the moment, as long as there are more
// slides than screens.
namespace ScreenSlides {

struct Screen {
    int Index = 0;   // 0 the first screen
    int First = -1;  // the slide the first screen shows now
};

// The next slide of count for screen. draw gives the next slide of the shuffle (nothing when the
// order is not shuffled); others are the slides the other screens show now.
int Next(int count, const Screen& screen, const std::vector<int>& others, const std::function<int()>& draw);

}  // namespace ScreenSlides
