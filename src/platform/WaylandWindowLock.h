#pragma once

#include "platform/ScreenLock.h"

// A show that does not lock, under a Wayland compositor: a client can neither place its window nor
// keep it above others, so the show asks for full screen on the primary output, and asks the
// compositor not to blank that output or start its idle actions while the show is there. Other
// windows and the compositor's key bindings stay reachable: it is a screen saver, not a lock.
class WaylandWindowLock : public ScreenLock {
public:
    void Cover(QWidget& window, const QRect& area) override;
    // The compositor places windows itself: black windows for the other outputs would land anywhere.
    bool PlacesWindows() const override { return false; }
};
