#pragma once

#include <memory>

class QWidget;

// The session lock of a compositor that draws every screen itself: while it is held, only the
// lock's surfaces are on the outputs and all input goes to them, whatever other programs or the
// compositor's own key bindings want; it ends only when the program unlocks (a lock whose program
// dies stays locked). The show is drawn on the primary output's surface, the others are black.
class SessionLock {
public:
    virtual ~SessionLock() = default;

    // Takes the lock; throws PlatformError with the reason when the compositor refuses it (another
    // locker holds it) or offers none. Nothing is drawn yet.
    static std::unique_ptr<SessionLock> Take();

    // Shows window on the lock surfaces from now on (the window itself stays off screen, sized to
    // the primary output) and hands it the lock surfaces' keys, clicks and moves; while a modal
    // dialog is open over it, the dialog is drawn in the middle and takes the keys.
    virtual void Cover(QWidget& window) = 0;

    // Opens the session again.
    virtual void Unlock() = 0;
};
