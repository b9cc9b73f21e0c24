#include "platform/X11ScreenLock.h"

#include "platform/X11Connection.h"
#include "platform/X11EarlyCover.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

#include <xcb/composite.h>

#include <chrono>
#include <thread>

namespace {

constexpr uint32_t PointerEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

QString WhatWasWithheld(bool keyboard, bool pointer) {
    if (!keyboard && !pointer) return QStringLiteral("the keyboard and the pointer");
    if (!keyboard) return QStringLiteral("the keyboard");
    if (!pointer) return QStringLiteral("the pointer");
    return QString();
}

}  // namespace

X11ScreenLock::X11ScreenLock() {
    X11 = X11Connection::OfQt();
    if (X11) Root = X11->Root();
    Check.setInterval(BackstopMilliseconds);
    QObject::connect(&Check, &QTimer::timeout, [this] { Backstop(); });
}

X11ScreenLock::~X11ScreenLock() {
    if (Filtering && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    if (X11 && !Released) Release();
}

bool X11ScreenLock::GrabKeyboard(quint32 window) {
    const auto grab = X11->Await(xcb_grab_keyboard_reply, xcb_grab_keyboard(X11->Xcb(), 1, window, XCB_CURRENT_TIME,
                                                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    return grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
}

bool X11ScreenLock::GrabPointer(quint32 window) {
    const auto grab = X11->Await(xcb_grab_pointer_reply,
                                 xcb_grab_pointer(X11->Xcb(), 1, window, PointerEvents, XCB_GRAB_MODE_ASYNC,
                                                  XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME));
    return grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
}

bool X11ScreenLock::GrabOn(quint32 window) {
    const bool keyboard = GrabKeyboard(window);
    const bool pointer = GrabPointer(window);
    Missing = WhatWasWithheld(keyboard, pointer);
    if (keyboard && pointer) return true;
    // Half a lock is none: what was had is given back, and both are asked for again.
    if (keyboard) xcb_ungrab_keyboard(X11->Xcb(), XCB_CURRENT_TIME);
    if (pointer) xcb_ungrab_pointer(X11->Xcb(), XCB_CURRENT_TIME);
    X11->Flush();
    return false;
}

bool X11ScreenLock::TakeInput(std::chrono::milliseconds patience) {
    if (!X11) return false;
    // The window that has the keyboard now gets it back when the lock ends: window managers that
    // do not give it back themselves would leave it on the root window.
    if (const auto focus = X11->Await(xcb_get_input_focus_reply, xcb_get_input_focus(X11->Xcb()))) {
        FocusBefore = focus->focus;
        FocusKnown = true;
    }
    // The cover taken before Qt started holds both already, on its own connection, and keeps them.
    if (!Early && !Released) Early = X11EarlyCover::Claim();
    if (Early) {
        Missing.clear();
        return Held = true;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (GrabOn(Root)) return Held = true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

quint32 X11ScreenLock::RootOf(QScreen* screen) const {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native || !screen) return Root;
    const auto root = quint32(reinterpret_cast<quintptr>(native->nativeResourceForScreen("rootwindow", screen)));
    return root ? root : Root;
}

quint32 X11ScreenLock::OverlayOf(quint32 root) {
    if (!CompositeAsked) {
        CompositeAsked = true;
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(X11->Xcb(), &xcb_composite_id);
        if (extension && extension->present) {
            // The overlay window came with version 0.3 of the extension.
            const auto version = X11->Await(xcb_composite_query_version_reply,
                                            xcb_composite_query_version(X11->Xcb(), 0, 4));
            Composite = version && (version->major_version > 0 || version->minor_version >= 3);
        }
    }
    if (!Composite || !UseOverlay) return 0;
    if (const auto known = Overlays.constFind(root); known != Overlays.constEnd()) return known.value();
    quint32 overlay = 0;
    if (const auto answer = X11->Await(xcb_composite_get_overlay_window_reply,
                                       xcb_composite_get_overlay_window(X11->Xcb(), root)))
        overlay = answer->overlay_win;
    Overlays.insert(root, overlay);
    // A window another client puts into the overlay is put below the covers at once.
    if (overlay) Watch(overlay, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    return overlay;
}

void X11ScreenLock::Cover(QWidget& window, const QRect& area) {
    CoverWindow* cover = nullptr;
    for (CoverWindow& known : Covers)
        if (known.Widget == &window) cover = &known;
    if (!cover) {
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
                              Qt::WindowStaysOnTopHint);
        Covers.append(CoverWindow{&window, 0, QRect(), 0});
        cover = &Covers.last();
    }
    cover->Area = area;
    window.setGeometry(area);
    quint32 root = 0, overlay = 0;
    if (X11) {
        root = RootOf(window.screen());
        overlay = OverlayOf(root);
    }
    if (overlay) {
        // Into the overlay before it is first mapped, so that it never shows among the others.
        // The overlay lies over the whole root, so a place on the root is the same place in it.
        cover->Window = quint32(window.winId());
        xcb_reparent_window(X11->Xcb(), cover->Window, overlay, int16_t(area.x()), int16_t(area.y()));
    }
    window.show();
    window.raise();
    if (!X11) return;
    cover->Window = quint32(window.internalWinId());
    cover->Parent = overlay ? overlay : root;
    Watch(cover->Window, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_VISIBILITY_CHANGE);
    Watch(root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    X11->Flush();
    if (!Check.isActive() && !Released) Check.start();
}

void X11ScreenLock::HoldInputOn(QWidget& window) {
    window.activateWindow();
    if (!X11) return;
    InputWindow = &window;
    if (Early) {
        // The early grabs stay where they are: what they bring in goes on to this window.
        Early->ForwardTo([this]() -> X11EarlyCover::Target {
            QWindow* shown = InputWindow ? InputWindow->windowHandle() : nullptr;
            if (!shown || !shown->handle()) return {};
            return {quint32(shown->winId()), shown->handle()->geometry().topLeft()};
        });
        // A show that only saves the screen keeps its windows out of the overlay, where the early
        // black ones would stay above them. They go once the server has mapped the show's (the
        // two connections' requests keep no order between them), so nothing shows in between.
        if (!UseOverlay) {
            X11->Await(xcb_get_input_focus_reply, xcb_get_input_focus(X11->Xcb()));
            Early->RemoveWindows();
        }
        Held = true;
        return;
    }
    // An override-redirect window is viewable as soon as its map request is through; the
    // round trip of the first grab makes sure it is. Without the hold another program has the
    // input: the show keeps asking while it runs (the backstop check).
    const auto deadline = std::chrono::steady_clock::now() + (Held ? std::chrono::seconds(2) : std::chrono::seconds(0));
    while (!GrabOn(quint32(window.winId()))) {
        if (std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Held = true;
}

void X11ScreenLock::Uncover(QWidget& window) {
    Covers.removeIf([&window](const CoverWindow& cover) { return cover.Widget == &window || !cover.Widget; });
    if (InputWindow == &window) InputWindow = nullptr;
}

void X11ScreenLock::Release() {
    if (Released || !X11) return;
    Released = true;
    Check.stop();
    Early.reset();
    xcb_connection_t* c = X11->Xcb();
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    if (FocusKnown) {
        // PointerRoot and None are given back as they were; a window only while it is there to
        // take the focus (it may have been closed or hidden meanwhile).
        bool viewable = FocusBefore == XCB_NONE || FocusBefore == XCB_INPUT_FOCUS_POINTER_ROOT;
        if (!viewable)
            if (const auto attributes = X11->Await(xcb_get_window_attributes_reply, xcb_get_window_attributes(c, FocusBefore)))
                viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        if (viewable) xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, FocusBefore, XCB_CURRENT_TIME);
    }
    for (auto it = Overlays.constBegin(); it != Overlays.constEnd(); ++it)
        if (it.value()) xcb_composite_release_overlay_window(c, it.key());
    // The program may end at once: the requests are through before it does.
    X11->Await(xcb_get_input_focus_reply, xcb_get_input_focus(c));
}

X11ScreenLock::CoverWindow* X11ScreenLock::CoverOf(quint32 window) {
    // Qt makes a window anew when it moves it to another X screen: the cover is its widget's
    // window of the moment.
    for (CoverWindow& cover : Covers)
        if (cover.Widget && (cover.Window = quint32(cover.Widget->internalWinId())) == window && window) return &cover;
    return nullptr;
}

void X11ScreenLock::Watch(quint32 window, uint32_t events) {
    // The interest is added to the one Qt has in the window (both are this connection's).
    xcb_connection_t* c = X11->Xcb();
    uint32_t mask = 0;
    if (const auto attributes = X11->Await(xcb_get_window_attributes_reply, xcb_get_window_attributes(c, window)))
        mask = attributes->your_event_mask;
    if ((mask & events) != events) {
        mask |= events;
        xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    }
    if (!Filtering) {
        Filtering = true;
        NetCloseWindow = X11->Atom("_NET_CLOSE_WINDOW");
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}
