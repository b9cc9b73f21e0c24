#pragma once

#include <QRect>
#include <QString>

#include <chrono>
#include <memory>

class QWidget;

// What a show that covers the desktop asks of the windowing system: windows above every other one
// that nothing manages, and the keyboard and pointer for itself alone, so that no key or click
// reaches another program and nothing the window manager does can end or leave the show.
// The X server's adapter is X11ScreenLock, a Wayland compositor's WaylandWindowLock (chosen once, by
// ScreenBackend); this plain one, for a platform without such means, only shows the windows full
// screen and on top.
class ScreenLock {
public:
    virtual ~ScreenLock() = default;

    // Takes the keyboard and the pointer for the whole desktop before anything is shown. Another
    // program may hold them for a moment (an open menu, the daemon that started the show): it is
    // asked again until patience has run out. True once both are held.
    virtual bool TakeInput(std::chrono::milliseconds patience);

    // What the last TakeInput could not take: "the keyboard", "the pointer", or "the keyboard and
    // the pointer"; "" when it took both.
    virtual QString Withheld() const;

    // The show locks the session: from now on its windows are kept above every other program's
    // window where the platform has a way to (on X11, the Composite extension's overlay window).
    // A show that ends at any key needs no more than staying on top.
    virtual void KeepAboveEveryClient();

    // Shows window over area exactly, above every other window, and keeps it there while the
    // lock lives (raised again whenever another window appears above it).
    virtual void Cover(QWidget& window, const QRect& area);

    // Moves the hold on keyboard and pointer to window, a cover already shown, without letting go
    // in between: keys and clicks anywhere now reach window, or the part of it that has the focus.
    virtual void HoldInputOn(QWidget& window);

    // Lets go of window: it is no longer kept on top (it is about to go).
    virtual void Uncover(QWidget& window);

    // Ends the lock before the show goes: keyboard and pointer are let go, and the window that had
    // the keyboard before the lock has it again.
    virtual void Release();

    // True where a window given a screen's geometry covers that screen.
    virtual bool PlacesWindows() const;
};
