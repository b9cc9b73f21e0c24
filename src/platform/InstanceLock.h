#pragma once

#include <QString>

// One show per user and display: a lock on a file in the user's private folder, named after the
// display, held for as long as the process lives. Taking it is atomic, so of two shows started
// together exactly one gets it, whatever the window system; the lock goes with the process,
// however that ends.
class InstanceLock {
public:
    // The key of the display this process shows on: the same for every program on that display.
    static QString CurrentDisplayKey();

    // Tries to take the lock for displayKey; true when this process holds it now (also when it
    // already did). No private folder, or no file there, holds nobody back: false only when
    // another process holds the lock.
    static bool TryAcquire(const QString& displayKey);
};
