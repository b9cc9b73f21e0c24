#include "show/ScreenSlides.h"

#include <algorithm>

namespace ScreenSlides {

namespace {

bool Taken(const std::vector<int>& others, int slide) { return std::find(others.begin(), others.end(), slide) != others.end(); }

}  // namespace

int Next(int count, const Screen& screen, const std::vector<int>& others, const std::function<int()>& draw) {
    if (count <= 0) return 0;
    // Fewer slides than screens: some screens must show the same ones. In list order the screens'
    // slides differ by their places already (the one changing may briefly meet the one after it,
    // which changes next).
    const bool distinct = draw && count > int(others.size());
    int next;
    if (draw) {
        // A few more draws of the shuffle before settling for the next free slide after a taken one.
        next = draw();
        for (int attempt = 0; distinct && Taken(others, next) && attempt < 16; ++attempt) next = draw();
    } else {
        next = (std::max(screen.First, 0) + screen.Index) % count;
    }
    next = std::clamp(next, 0, count - 1);
    while (distinct && Taken(others, next)) next = (next + 1) % count;
    return next;
}

}  // namespace ScreenSlides
