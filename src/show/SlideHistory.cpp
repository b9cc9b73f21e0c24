/*
 * Walks the position At through the recorded slides and calls choose only when no usable entry
 * lies ahead.
 */
#include "show/SlideHistory.h"

int SlideHistory::Next(int count, const std::function<int()>& choose) {
    if (At + 1 < Size()) {
        const int next = Shown[size_t(At + 1)];
        if (next >= 0 && next < count) return Shown[size_t(++At)];
        Shown.resize(size_t(At + 1));  // the playlist changed under the history: choose afresh
    }
    const int chosen = choose();
    Shown.push_back(chosen);
    if (Size() > Capacity) Shown.pop_front();
    // Set after the trimming: a 101st slide drops the oldest and leaves At on 99.
    At = Size() - 1;
    return chosen;
}

std::optional<int> SlideHistory::Previous() {
    if (!HasPrevious()) return std::nullopt;
    return Shown[size_t(--At)];
}

void SlideHistory::Forget() {
    Shown.clear();
    At = -1;
}
