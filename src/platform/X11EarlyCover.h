#pragma once

#include <QPoint>

#include <functional>
#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

// The lock's first moment on an X server, before Qt has started (Qt takes about a tenth of a
// second to open its first window): a connection of its own, a black window over every X screen
// (in the Composite overlay where the server has one, where the lock puts its covers) and the
// keyboard and pointer grabbed on the first screen's root, all sent before main does anything else.
//
// The grabs stay on this connection for the whole lock: a grab cannot pass from one client to
// another without a moment in which neither holds it, and in that moment keys would go to the
// window that has the focus (the private one under the lock) and any client could take the
// keyboard. A grab on a root window is never dropped by the server (a root is always viewable), so
// the lock does not need to take it again. The keys and the pointer's moves and clicks this
// connection receives are sent on to the show's window, in the order they came, the first key
// typed included: the ones that came before the show's window was there wait on the connection
// until then.
//
// Either both grabs are had at once or nothing is shown and the connection is closed: the lock
// then takes them itself as before (another program holding them for a moment only delays it, one
// holding them for good makes it refuse without showing anything). Whatever this cover holds goes
// when it is let go, and the server takes it all away when the process ends in any way.
class X11EarlyCover {
public:
    // Covers and grabs on the display DISPLAY names, kept for Claim. Does nothing where the cover
    // cannot be had.
    static void Take();

    // The cover Take made, for the lock to hold from now on; nullptr when there is none (or it was
    // claimed already).
    static std::unique_ptr<X11EarlyCover> Claim();

    // Lets go of a cover nobody claimed (the process turned out to need none).
    static void DropUnclaimed() { Claim().reset(); }

    ~X11EarlyCover();
    X11EarlyCover(const X11EarlyCover&) = delete;
    X11EarlyCover& operator=(const X11EarlyCover&) = delete;

    // Where the input goes: the window (an X window id, 0 while there is none) and its top left
    // corner on the screen.
    struct Target {
        quint32 Window = 0;
        QPoint Origin;
    };

    // From now on the keys, clicks and moves go to where target says (asked at each event), the
    // ones that waited first. Needs a running Qt event loop.
    void ForwardTo(std::function<Target()> target);

    // Takes the black windows away, keeping the grabs: for a show whose own windows are not in the
    // overlay (a show that only saves the screen), once they are up.
    void RemoveWindows();

private:
    X11EarlyCover() = default;
    void Forward();

    xcb_connection_t* Connection = nullptr;
    quint32 Windows[8] = {};
    quint32 OverlayRoots[8] = {};  // the roots whose overlay this connection holds
    int Count = 0;
    std::function<Target()> To;
    std::unique_ptr<QSocketNotifier> Readable;
};
