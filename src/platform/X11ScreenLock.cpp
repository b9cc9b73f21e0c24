#include "platform/X11ScreenLock.h"

#include "platform/X11Connection.h"

#include <QCoreApplication>
#include <QWidget>

#include <chrono>
#include <thread>

namespace {

constexpr uint32_t PointerEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

bool GrabKeyboard(const X11Connection& x11, xcb_window_t window) {
    const auto grab = x11.Await(xcb_grab_keyboard_reply, xcb_grab_keyboard(x11.Xcb(), 1, window, XCB_CURRENT_TIME,
                                                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    return grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
}

bool GrabPointer(const X11Connection& x11, xcb_window_t window) {
    const auto grab = x11.Await(xcb_grab_pointer_reply,
                                xcb_grab_pointer(x11.Xcb(), 1, window, PointerEvents, XCB_GRAB_MODE_ASYNC,
                                                 XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME));
    return grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
}

}  // namespace

X11ScreenLock::X11ScreenLock() {
    X11 = X11Connection::OfQt();
    if (X11) Root = X11->Root();
    Retry.setInterval(250);
    QObject::connect(&Retry, &QTimer::timeout, [this] {
        if (!InputWindow || GrabOn(quint32(InputWindow->winId()))) Retry.stop();
    });
}

X11ScreenLock::~X11ScreenLock() {
    if (Watching && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    if (!X11) return;
    xcb_ungrab_keyboard(X11->Xcb(), XCB_CURRENT_TIME);
    xcb_ungrab_pointer(X11->Xcb(), XCB_CURRENT_TIME);
    X11->Flush();
}

bool X11ScreenLock::GrabOn(quint32 window) {
    const bool keyboard = GrabKeyboard(*X11, window);
    const bool pointer = GrabPointer(*X11, window);
    if (keyboard && pointer) return true;
    // Half a lock is none: what was had is given back, and both are asked for again.
    if (keyboard) xcb_ungrab_keyboard(X11->Xcb(), XCB_CURRENT_TIME);
    if (pointer) xcb_ungrab_pointer(X11->Xcb(), XCB_CURRENT_TIME);
    X11->Flush();
    return false;
}

bool X11ScreenLock::TakeInput(std::chrono::milliseconds patience) {
    if (!X11) return false;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (GrabOn(Root)) return Held = true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void X11ScreenLock::Cover(QWidget& window, const QRect& area) {
    if (!Covers.contains(QPointer<QWidget>(&window))) {
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
                              Qt::WindowStaysOnTopHint);
        Covers.append(&window);
    }
    window.setGeometry(area);
    window.show();
    window.raise();
    WatchStacking();
    if (X11) X11->Flush();
}

void X11ScreenLock::HoldInputOn(QWidget& window) {
    window.activateWindow();
    if (!X11) return;
    InputWindow = &window;
    // An override-redirect window is viewable as soon as its map request is through; the
    // round trip of the first grab makes sure it is. Without the hold another program has the
    // input: the show keeps asking while it runs.
    const auto deadline = std::chrono::steady_clock::now() + (Held ? std::chrono::seconds(2) : std::chrono::seconds(0));
    while (!GrabOn(quint32(window.winId()))) {
        if (std::chrono::steady_clock::now() >= deadline) {
            Retry.start();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void X11ScreenLock::Uncover(QWidget& window) {
    Covers.removeAll(QPointer<QWidget>(&window));
    if (InputWindow == &window) InputWindow = nullptr;
}

bool X11ScreenLock::IsCover(quint32 window) const {
    for (const QPointer<QWidget>& cover : Covers)
        if (cover && cover->internalWinId() == window) return true;
    return false;
}

void X11ScreenLock::WatchStacking() {
    if (Watching || !X11) return;
    Watching = true;
    // Qt has its own interest in the root window; this one is added to it.
    xcb_connection_t* c = X11->Xcb();
    uint32_t mask = 0;
    if (const auto attributes = X11->Await(xcb_get_window_attributes_reply, xcb_get_window_attributes(c, Root)))
        mask = attributes->your_event_mask;
    NetCloseWindow = X11->Atom("_NET_CLOSE_WINDOW");
    mask |= XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, Root, XCB_CW_EVENT_MASK, &mask);
    X11->Flush();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool X11ScreenLock::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_MAP_NOTIFY: {
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (map->event == Root && !IsCover(map->window)) RaiseCovers();
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (configure->event == Root && !IsCover(configure->window)) RaiseCovers();
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        // A pager's or a taskbar's request to close a cover, meant for the window manager, which
        // lets override-redirect windows be: a close request is input like any other.
        const auto* request = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (NetCloseWindow == 0 || request->type != NetCloseWindow) break;
        for (const QPointer<QWidget>& cover : Covers)
            if (cover && cover->internalWinId() == request->window) {
                QMetaObject::invokeMethod(cover.data(), &QWidget::close, Qt::QueuedConnection);
                return true;
            }
        break;
    }
    default: break;
    }
    return false;  // Qt sees every other event as before
}

void X11ScreenLock::RaiseCovers() {
    xcb_connection_t* c = X11->Xcb();
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    for (const QPointer<QWidget>& cover : Covers)
        if (cover && cover->internalWinId())
            xcb_configure_window(c, xcb_window_t(cover->internalWinId()), XCB_CONFIG_WINDOW_STACK_MODE, &above);
    X11->Flush();
}
