#include "platform/DesktopSession.h"

#include "platform/DisplayPlatform.h"
#include "platform/IdleInhibitor.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace DesktopSession {

namespace {

// A window manager announces itself through _NET_SUPPORTING_WM_CHECK on the root window.
bool WindowManagerRuns() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return true;  // not X11: the platform manages its windows
    xcb_connection_t* c = x11->connection();
    const char* name = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr);
    if (!atom) return false;
    const xcb_atom_t check = atom->atom;
    std::free(atom);
    if (check == XCB_ATOM_NONE) return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool runs = reply && xcb_get_property_value_length(reply) == 4;
    std::free(reply);
    return runs;
}

}  // namespace

int ScreenSaverRunning(bool running) {
    Q_UNUSED(running);
    return 1;
}

bool PlainWindowsCoverScreens() { return DisplayPlatform::Current() != DisplayPlatform::Kind::Wayland; }

void ShowFullScreenOnTop(QWidget& window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    if (DisplayPlatform::Current() == DisplayPlatform::Kind::Wayland) {
        // A Wayland client can neither place its window nor keep it above others: it asks the
        // compositor for full screen on the primary output, and asks it not to blank that output
        // while the show is there.
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        if (screen) window.setScreen(screen);
        window.resize(area.size());
        window.showFullScreen();
        window.activateWindow();
        if (QWindow* handle = window.windowHandle()) new IdleInhibitor(*handle, &window);
        return;
    }
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    const bool managed = WindowManagerRuns();
    if (!managed) flags |= Qt::BypassWindowManagerHint;
    window.setWindowFlags(flags);
    window.setGeometry(area);
    if (managed)
        window.showFullScreen();
    else
        window.show();
    window.raise();
    window.activateWindow();
    TakeInput(window);
}

void TakeInput(QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    window.grabKeyboard();
    window.grabMouse();
}

void ReleaseInput(QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    window.releaseKeyboard();
    window.releaseMouse();
}

}  // namespace DesktopSession
