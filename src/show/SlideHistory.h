#pragma once

#include <deque>
#include <functional>
#include <optional>

// The slides shown, oldest first, at most the last Capacity of them: going back walks through
// them, also in random order, and going on after that walks forward through them again before a
// new slide is chosen, so that back and on return to the same pictures.
class SlideHistory {
public:
    static constexpr int Capacity = 100;

    // The slide after the one on the screen: the next one of the history where the user went back,
    // else the one choose gives, which is recorded. count is the playlist's length: an entry
    // beyond it is no longer a slide, and the history goes on from a new choice.
    int Next(int count, const std::function<int()>& choose);
    // The slide before the one on the screen; nothing when the history holds no earlier one.
    std::optional<int> Previous();
    bool HasPrevious() const { return At > 0; }
    // A new show starts with no history.
    void Forget();

    int Size() const { return int(Shown.size()); }

private:
    std::deque<int> Shown;
    int At = -1;  // where in Shown the slide on the screen is
};
