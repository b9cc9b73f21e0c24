#include "platform/X11EarlyCover.h"

#include "platform/EarlyCover.h"

#include <QSocketNotifier>

#include <xcb/composite.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// The one cover taken at start, until the lock claims it.
std::unique_ptr<X11EarlyCover>& Kept() {
    static std::unique_ptr<X11EarlyCover> kept;
    return kept;
}

constexpr uint32_t PointerEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

// Qt shows its windows on an X server: the platform asked for is xcb, or none is asked for and
// nothing says the session is a Wayland one (Qt then prefers its Wayland platform).
// Runs before Qt's own initialisers: plain C only.
bool QtWillUseX11() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (!set("DISPLAY")) return false;
    if (set("QT_QPA_PLATFORM")) return std::strncmp(std::getenv("QT_QPA_PLATFORM"), "xcb", 3) == 0;
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return !set("WAYLAND_DISPLAY") && !(session && std::strcmp(session, "wayland") == 0);
}

template <typename T>
struct Freed {
    T* Reply;
    explicit Freed(T* reply) : Reply(reply) {}
    ~Freed() { std::free(Reply); }
    T* operator->() const { return Reply; }
    explicit operator bool() const { return Reply != nullptr; }
};

}  // namespace

void X11EarlyCover::Take() {
    if (Kept() || !QtWillUseX11()) return;
    int preferred = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &preferred);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < preferred && screens.rem; ++i) xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    // The grabs are asked for first and answered before anything is shown: a lock that cannot
    // have them shows nothing.
    const auto keyboard = xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    const auto pointer = xcb_grab_pointer(c, 0, root, PointerEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                          XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    xcb_prefetch_extension_data(c, &xcb_composite_id);
    const Freed keyboardHeld(xcb_grab_keyboard_reply(c, keyboard, nullptr));
    const Freed pointerHeld(xcb_grab_pointer_reply(c, pointer, nullptr));
    if (!keyboardHeld || keyboardHeld->status != XCB_GRAB_STATUS_SUCCESS || !pointerHeld ||
        pointerHeld->status != XCB_GRAB_STATUS_SUCCESS) {
        xcb_disconnect(c);  // what was had goes with the connection
        return;
    }
    std::unique_ptr<X11EarlyCover> cover(new X11EarlyCover);
    cover->Connection = c;

    // The overlay window came with version 0.3 of the Composite extension.
    bool overlays = false;
    const xcb_query_extension_reply_t* composite = xcb_get_extension_data(c, &xcb_composite_id);
    if (composite && composite->present) {
        const Freed version(xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
        overlays = version && (version->major_version > 0 || version->minor_version >= 3);
    }
    xcb_composite_get_overlay_window_cookie_t asked[8] = {};
    xcb_screen_iterator_t each = xcb_setup_roots_iterator(setup);
    for (int i = 0; each.rem && i < 8; xcb_screen_next(&each), ++i)
        if (overlays) asked[i] = xcb_composite_get_overlay_window(c, each.data->root);
    each = xcb_setup_roots_iterator(setup);
    for (int i = 0; each.rem && i < 8; xcb_screen_next(&each), ++i) {
        const xcb_screen_t* screen = each.data;
        xcb_window_t parent = screen->root;
        if (overlays) {
            const Freed overlay(xcb_composite_get_overlay_window_reply(c, asked[i], nullptr));
            if (overlay && overlay->overlay_win) {
                parent = overlay->overlay_win;
                cover->OverlayRoots[i] = screen->root;
            }
        }
        // A cursor of one black pixel: nothing of a pointer shows on the black.
        const xcb_pixmap_t dot = xcb_generate_id(c);
        xcb_create_pixmap(c, 1, dot, screen->root, 1, 1);
        const xcb_cursor_t blank = xcb_generate_id(c);
        xcb_create_cursor(c, blank, dot, XCB_NONE, 0, 0, 0, 0, 0, 0, 0, 0);
        xcb_free_pixmap(c, dot);
        const xcb_window_t window = xcb_generate_id(c);
        const uint32_t values[] = {screen->black_pixel, 1, blank};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, parent, 0, 0, screen->width_in_pixels,
                          screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_CURSOR, values);
        xcb_free_cursor(c, blank);
        xcb_map_window(c, window);
        cover->Windows[i] = window;
        cover->Count = i + 1;
    }
    xcb_flush(c);
    Kept() = std::move(cover);
}

std::unique_ptr<X11EarlyCover> X11EarlyCover::Claim() { return std::move(Kept()); }

X11EarlyCover::~X11EarlyCover() {
    Readable.reset();
    xcb_connection_t* c = Connection;
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    RemoveWindows();
    xcb_disconnect(c);
}

void X11EarlyCover::RemoveWindows() {
    xcb_connection_t* c = Connection;
    for (int i = 0; i < Count; ++i) {
        if (Windows[i]) xcb_destroy_window(c, Windows[i]);
        if (OverlayRoots[i]) xcb_composite_release_overlay_window(c, OverlayRoots[i]);
        Windows[i] = OverlayRoots[i] = 0;
    }
    // Through before anything else happens (the program may end at once): a round trip.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // The round trip may have read input meanwhile: it goes on where it belongs.
    if (To) Forward();
}

void X11EarlyCover::ForwardTo(std::function<Target()> target) {
    To = std::move(target);
    if (!Readable) {
        Readable = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(Connection), QSocketNotifier::Read);
        QObject::connect(Readable.get(), &QSocketNotifier::activated, [this] { Forward(); });
    }
    Forward();
}

void X11EarlyCover::Forward() {
    xcb_connection_t* c = Connection;
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
        case XCB_MOTION_NOTIFY: {
            // The three kinds of input event have the same layout. Sent to the window with no
            // event mask, an event goes to the client that made the window: Qt's connection,
            // which takes a sent key with the modifiers it names.
            const Target target = To();
            if (!target.Window) break;
            auto* input = reinterpret_cast<xcb_key_press_event_t*>(event);
            input->event = target.Window;
            input->child = XCB_NONE;
            input->event_x = int16_t(input->root_x - target.Origin.x());
            input->event_y = int16_t(input->root_y - target.Origin.y());
            input->same_screen = 1;
            xcb_send_event(c, 0, target.Window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(input));
            break;
        }
        default: break;
        }
        std::free(event);
    }
    xcb_flush(c);
    // A connection the server closed reads as readable for ever: nothing more comes from it.
    if (xcb_connection_has_error(c) && Readable) Readable->setEnabled(false);
}

void CoverScreensEarly() { X11EarlyCover::Take(); }

void DropUnclaimedEarlyCover() { X11EarlyCover::DropUnclaimed(); }
