#include "platform/ScreenBackend.h"

#include "platform/ScreenCover.h"
#include "platform/SessionLock.h"
#include "platform/WaylandWindowLock.h"
#include "platform/X11ScreenLock.h"

#include <QWidget>

namespace {

// The windowed kinds: the show window over the primary screen (or across all of them), every other
// screen covered, the input held by the platform's lock.
class CoveredScreens : public ScreenBackend {
public:
    CoveredScreens(std::unique_ptr<ScreenLock> lock, Kind kind) : Lock(std::move(lock)), Is(kind) {}
    Kind Which() const override { return Is; }

    bool Take(QWidget& show, const ShowParts& parts) override {
        Covers = std::make_unique<ScreenCover>(show, std::move(Lock));
        Covers->NewScreenWindow = parts.NewScreenWindow;
        Covers->Across = parts.Across;
        Covers->Input = parts.Input;
        Covers->Moved = parts.Moved;
        if (parts.Locks) Covers->Locks();
        // Without the password switch a show may go on without the keyboard; with it, it may not.
        if (!Covers->TakeInput() && parts.Locks) {
            if (parts.CannotLock) parts.CannotLock(Covers->Withheld());
            return false;
        }
        Covers->CoverScreens();
        return true;
    }

    void Release() override {
        if (Covers) Covers->Release();
    }

private:
    std::unique_ptr<ScreenLock> Lock;  // until the screen is taken, then the cover's
    std::unique_ptr<ScreenCover> Covers;
    Kind Is;
};

// The compositor's session lock, already held: the show is drawn on its surfaces.
class LockedSession : public ScreenBackend {
public:
    explicit LockedSession(std::unique_ptr<SessionLock> lock) : Lock(std::move(lock)) {}
    Kind Which() const override { return Kind::WaylandSessionLock; }

    bool Take(QWidget& show, const ShowParts&) override {
        Lock->Cover(show);
        return true;
    }

    void Release() override { Lock->Unlock(); }

private:
    std::unique_ptr<SessionLock> Lock;
};

}  // namespace

QString ScreenBackend::NameOf(Kind kind) {
    switch (kind) {
    case Kind::X11Grabs: return QStringLiteral("X11 with grabs");
    case Kind::WaylandSessionLock: return QStringLiteral("Wayland session lock");
    case Kind::WaylandWindows: return QStringLiteral("Wayland windows");
    case Kind::HostWindow: return QStringLiteral("host window");
    case Kind::PlainWindows: return QStringLiteral("plain windows");
    }
    return QString();
}

ScreenBackend::Kind ScreenBackend::Choose(const Facts& facts) {
    // A daemon's window is the daemon's, whatever the display (one that has none refuses the
    // hosted show before it comes here).
    if (facts.Hosted) return Kind::HostWindow;
    switch (facts.Display) {
    // On X11 the same windows and grabs serve a lock and a plain show; a lock only keeps them
    // above every client as well.
    case DisplayPlatform::Kind::X11: return Kind::X11Grabs;
    // A Wayland client cannot keep input from other clients with windows: only the compositor
    // locks the session.
    case DisplayPlatform::Kind::Wayland: return facts.Locks ? Kind::WaylandSessionLock : Kind::WaylandWindows;
    case DisplayPlatform::Kind::Other: break;
    }
    return Kind::PlainWindows;
}

std::unique_ptr<ScreenBackend> ScreenBackend::ForThisDesktop(const Wanted& wanted) {
    switch (Choose({DisplayPlatform::Current(), bool(wanted.HostWindow), wanted.Locks})) {
    case Kind::HostWindow: return wanted.HostWindow();
    case Kind::X11Grabs: return Covering(std::make_unique<X11ScreenLock>(), Kind::X11Grabs);
    case Kind::WaylandSessionLock: return std::make_unique<LockedSession>(SessionLock::Take());
    case Kind::WaylandWindows: return Covering(std::make_unique<WaylandWindowLock>(), Kind::WaylandWindows);
    case Kind::PlainWindows: break;
    }
    return Covering(std::make_unique<ScreenLock>());
}

std::unique_ptr<ScreenBackend> ScreenBackend::Covering(std::unique_ptr<ScreenLock> lock, Kind kind) {
    return std::make_unique<CoveredScreens>(lock ? std::move(lock) : std::make_unique<ScreenLock>(), kind);
}

bool ScreenBackend::WindowsGrabKeyboard() { return DisplayPlatform::Current() == DisplayPlatform::Kind::X11; }
