#pragma once

#include "platform/DisplayPlatform.h"

#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QWidget;
class ScreenLock;

// What a show says when it may not go on because another program holds its input: withheld names
// what ("the keyboard", "the pointer", "the keyboard and the pointer"). A callable of nothing is
// taken too, for callers that need not know.
class LockRefusal {
public:
    LockRefusal() = default;
    template <typename Say>
        requires std::is_invocable_v<Say&, const QString&>
    LockRefusal(Say say) : Call(std::move(say)) {}
    template <typename Say>
        requires(!std::is_invocable_v<Say&, const QString&> && std::is_invocable_v<Say&>)
    LockRefusal(Say say) : Call([say = std::move(say)](const QString&) mutable { say(); }) {}

    void operator()(const QString& withheld) const { Call(withheld); }
    explicit operator bool() const { return bool(Call); }

private:
    std::function<void(const QString&)> Call;
};

// How the show takes the screen, one back end for the whole run: chosen once at start from the
// display the program runs on and what the start-up wants (a lock, or a daemon's window), and
// handed to the show, which never asks which one it has.
// - X11Grabs: windows above every other client (the Composite overlay while the show locks),
//   keyboard and pointer grabbed, every screen covered;
// - WaylandSessionLock: the compositor's session lock, taken before the show's window exists (the
//   input inhibitor with overlay surfaces where the compositor has only that older form);
// - WaylandWindows: a show that does not lock, a full-screen window on the primary output that
//   keeps the compositor from blanking it;
// - HostWindow: inside a screen-saver daemon's window, taking no input;
// - PlainWindows: any other platform (Qt's offscreen one): windows on top, nothing to take.
class ScreenBackend {
public:
    enum class Kind { X11Grabs, WaylandSessionLock, WaylandWindows, HostWindow, PlainWindows };
    static QString NameOf(Kind kind);

    // What the choice depends on.
    struct Facts {
        DisplayPlatform::Kind Display = DisplayPlatform::Kind::Other;
        bool Hosted = false;  // the show goes into a daemon's window
        bool Locks = false;   // the show locks the session (asked for, or the password switch is on)
    };
    static Kind Choose(const Facts& facts);

    // What the start-up wants of the screen.
    struct Wanted {
        bool Locks = false;
        // For a show in a daemon's window: makes that back end (the show's own layer follows the
        // host, show/HostedScreen.h). Unset: the show takes a screen of its own.
        std::function<std::unique_ptr<ScreenBackend>()> HostWindow;
    };
    // The back end for the running display. Where the session lock is the one, it is taken now,
    // before anything is shown; throws PlatformError with the compositor's reason when it refuses.
    static std::unique_ptr<ScreenBackend> ForThisDesktop(const Wanted& wanted);
    // Windows over every screen held through lock: the windowed kinds, or a test's own lock.
    static std::unique_ptr<ScreenBackend> Covering(std::unique_ptr<ScreenLock> lock, Kind kind = Kind::PlainWindows);

    // Whether a window of the program's own (a prompt not drawn inside the show) may take every
    // key for itself with a keyboard grab: only an X server grants one.
    static bool WindowsGrabKeyboard();

    virtual ~ScreenBackend() = default;
    virtual Kind Which() const = 0;

    // What the show hands over when it takes the screen.
    struct ShowParts {
        // The show locks: it may not go on without keyboard and pointer, and is kept above every
        // other program's window where the platform has a way to.
        bool Locks = false;
        // One show across every screen, none of them black.
        bool Across = false;
        // Where every screen has a show of its own: makes the window for another screen.
        std::function<QWidget*()> NewScreenWindow;
        // Input on a black window of another screen counts as input on the show.
        std::function<void()> Input;
        std::function<void()> Moved;
        // The window the show was in went away.
        std::function<void()> Gone;
        // Told what could not be taken, before the show gives up.
        LockRefusal CannotLock;
    };
    // Puts show on the screen (or into its host) with the input held; false when the show may not
    // go on (CannotLock has been told). Throws PlatformError where the screen cannot be had.
    virtual bool Take(QWidget& show, const ShowParts& parts) = 0;

    // Whether the show's own input (keys, clicks, the password) belongs to it: not inside a
    // daemon's window, whose keyboard and unlocking are the daemon's.
    virtual bool TakesInput() const { return true; }

    // Lets go as the show ends: grabs, covers, the session lock, the look at the host; the window
    // that had the keyboard before has it again.
    virtual void Release() = 0;
};
