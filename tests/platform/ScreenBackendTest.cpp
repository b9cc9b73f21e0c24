// The one choice of how the show takes the screen: from the display and what the start-up wants.
#include "platform/ScreenBackend.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using Kind = ScreenBackend::Kind;
using Display = DisplayPlatform::Kind;

TEST(ScreenBackend, TheDisplayAndWhatIsWantedChooseTheBackEnd) {
    const struct {
        Display On;
        bool Hosted, Locks;
        Kind Chosen;
    } cases[] = {
        // X11: the same windows and grabs whether the show locks or not.
        {Display::X11, false, false, Kind::X11Grabs},
        {Display::X11, false, true, Kind::X11Grabs},
        // Wayland: only the compositor's session lock locks; a plain show is a full-screen window.
        {Display::Wayland, false, true, Kind::WaylandSessionLock},
        {Display::Wayland, false, false, Kind::WaylandWindows},
        // A daemon's window is the daemon's, and a hosted show never locks.
        {Display::X11, true, false, Kind::HostWindow},
        {Display::X11, true, true, Kind::HostWindow},
        {Display::Wayland, true, true, Kind::HostWindow},
        {Display::Other, true, false, Kind::HostWindow},
        // Anything else (Qt's offscreen platform): plain windows on top.
        {Display::Other, false, false, Kind::PlainWindows},
        {Display::Other, false, true, Kind::PlainWindows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "display " << int(c.On) << ", hosted " << c.Hosted << ", locks " << c.Locks);
        EXPECT_EQ(ScreenBackend::NameOf(ScreenBackend::Choose({c.On, c.Hosted, c.Locks})), ScreenBackend::NameOf(c.Chosen));
    }
}

// A back end of a test's own, standing for the show's hosted one.
struct MadeHere : ScreenBackend {
    Kind Which() const override { return Kind::HostWindow; }
    bool Take(QWidget&, const ShowParts&) override { return true; }
    void Release() override {}
};

// The unit tests run on the offscreen platform: whatever is wanted, the show gets plain windows, and
// a hosted show the back end the start-up made for it; no window there grabs the keyboard.
TEST(ScreenBackend, OffscreenGivesPlainWindowsOrTheHostsBackEnd) {
    EXPECT_EQ(ScreenBackend::ForThisDesktop({})->Which(), Kind::PlainWindows);
    EXPECT_EQ(ScreenBackend::ForThisDesktop({true, {}})->Which(), Kind::PlainWindows);
    int made = 0;
    ScreenBackend::Wanted hosted;
    hosted.HostWindow = [&made]() -> std::unique_ptr<ScreenBackend> {
        ++made;
        return std::make_unique<MadeHere>();
    };
    const std::unique_ptr<ScreenBackend> chosen = ScreenBackend::ForThisDesktop(hosted);
    EXPECT_EQ(made, 1);
    EXPECT_NE(dynamic_cast<MadeHere*>(chosen.get()), nullptr);
    EXPECT_FALSE(ScreenBackend::WindowsGrabKeyboard());
}

}  // namespace
