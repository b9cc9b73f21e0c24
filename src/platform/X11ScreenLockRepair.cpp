#include "platform/X11ScreenLock.h"

#include "platform/X11Connection.h"

#include <QWidget>

#include <vector>

// What the lock does when another client of the session changes its windows: anything a client may
// do to any window (unmap, move, resize, lower, reparent, cover it) is put back as soon as the
// server reports it, and the backstop check finds whatever was not reported.

bool X11ScreenLock::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || Released) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_UNMAP_NOTIFY: {
        const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
        // A cover that Qt itself hides is no longer a cover (it is uncovered first).
        if (CoverWindow* cover = CoverOf(unmap->window); cover && unmap->event == unmap->window && cover->Widget->isVisible()) {
            PutBack(*cover, false, true, true);
            GrabAgain();
        }
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        // Another window mapped on a root or in an overlay.
        if (map->event != map->window && Above(map->event) && !CoverOf(map->window)) RaiseCovers();
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (configure->event == configure->window) {
            CoverWindow* cover = CoverOf(configure->window);
            const QRect now(configure->x, configure->y, configure->width, configure->height);
            if (cover && cover->Widget->isVisible() && now != cover->Area) {
                // Qt's own change (the screens changed) is where the cover belongs from now on;
                // another client's is undone.
                if (now == cover->Widget->geometry())
                    cover->Area = now;
                else
                    PutBack(*cover, true, false, true);
            }
        } else if (Above(configure->event) && !CoverOf(configure->window)) {
            // Another window restacked or moved among the covers' siblings.
            RaiseCovers();
        }
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        CoverWindow* cover = CoverOf(reparent->window);
        if (cover && reparent->event == reparent->window && reparent->parent != cover->Parent && cover->Widget->isVisible()) {
            PutBack(*cover, false, false, false);
            GrabAgain();
        }
        break;
    }
    case XCB_VISIBILITY_NOTIFY: {
        const auto* visibility = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
        // Covers that overlap one another (while the screens change) obscure each other: only a
        // window of another program above one is a reason to raise them.
        if (visibility->state == XCB_VISIBILITY_UNOBSCURED) break;
        if (CoverWindow* cover = CoverOf(visibility->window); cover && CoveredByAnother(*cover)) RaiseCovers();
        break;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        // While the grab is still on the root (the moment between taking the input and holding it
        // on the shown window), keys come for the root, where Qt has no window: they are the show's.
        auto* key = static_cast<xcb_key_press_event_t*>(message);
        if (key->event != key->root || !Held) break;
        for (const CoverWindow& cover : Covers)
            if (cover.Widget && cover.Widget->isVisible() && cover.Widget->internalWinId()) {
                QWidget* to = InputWindow ? InputWindow.data() : cover.Widget.data();
                key->event = xcb_window_t(to->internalWinId());
                const QPoint at = to->mapFromGlobal(QPoint(key->root_x, key->root_y));
                key->event_x = int16_t(at.x());
                key->event_y = int16_t(at.y());
                key->child = XCB_NONE;
                break;
            }
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        // A pager's or a taskbar's request to close a cover, meant for the window manager, which
        // lets override-redirect windows be: a close request is input like any other.
        const auto* request = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (NetCloseWindow == 0 || request->type != NetCloseWindow) break;
        if (CoverWindow* cover = CoverOf(request->window)) {
            QMetaObject::invokeMethod(cover->Widget.data(), &QWidget::close, Qt::QueuedConnection);
            return true;
        }
        break;
    }
    default: break;
    }
    return false;  // Qt sees every event as before
}

void X11ScreenLock::PutBack(CoverWindow& cover, bool mapped, bool placed, bool parented) {
    xcb_connection_t* c = X11->Xcb();
    const QRect& area = cover.Area;
    // Reparenting a mapped window maps it again in its new parent.
    if (!parented) xcb_reparent_window(c, cover.Window, cover.Parent, int16_t(area.x()), int16_t(area.y()));
    if (!placed) {
        const uint32_t geometry[] = {uint32_t(area.x()), uint32_t(area.y()), uint32_t(area.width()), uint32_t(area.height())};
        xcb_configure_window(c, cover.Window,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                             geometry);
    }
    if (!mapped || !parented) xcb_map_window(c, cover.Window);
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, cover.Window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    X11->Flush();
}

bool X11ScreenLock::Above(quint32 parent) const {
    // A window on a root is below every window in the overlay: only the covers' own siblings can
    // come above them.
    for (const CoverWindow& cover : Covers)
        if (cover.Widget && cover.Parent == parent) return true;
    return false;
}

bool X11ScreenLock::CoveredByAnother(const CoverWindow& cover) {
    xcb_connection_t* c = X11->Xcb();
    const auto tree = X11->Await(xcb_query_tree_reply, xcb_query_tree(c, cover.Parent));
    if (!tree) return false;
    const int count = xcb_query_tree_children_length(tree.get());
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    int at = 0;
    while (at < count && children[at] != cover.Window) ++at;
    for (int above = at + 1; above < count; ++above) {  // bottom to top
        if (CoverOf(children[above])) continue;
        const auto attributes = X11->Await(xcb_get_window_attributes_reply, xcb_get_window_attributes(c, children[above]));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        const auto geometry = X11->Await(xcb_get_geometry_reply, xcb_get_geometry(c, children[above]));
        if (geometry && QRect(geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
                              geometry->height + 2 * geometry->border_width)
                            .intersects(cover.Area))
            return true;
    }
    return false;
}

void X11ScreenLock::RaiseCovers() {
    xcb_connection_t* c = X11->Xcb();
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    for (const CoverWindow& cover : Covers)
        if (cover.Widget && cover.Widget->internalWinId() && cover.Widget->isVisible())
            xcb_configure_window(c, xcb_window_t(cover.Widget->internalWinId()), XCB_CONFIG_WINDOW_STACK_MODE, &above);
    X11->Flush();
}

void X11ScreenLock::GrabAgain() {
    // The early grabs are on a root window, which the server never takes them from.
    if (Early || !InputWindow || !InputWindow->isVisible()) return;
    // Taken again by its holder on the same window, a grab changes nothing and sends no focus
    // events; one the server dropped, or another client took meanwhile, is asked for again.
    // What is had is kept: the other half is asked for at the next check.
    const xcb_window_t window = xcb_window_t(InputWindow->winId());
    const bool keyboard = GrabKeyboard(window);
    const bool pointer = GrabPointer(window);
    Held = keyboard && pointer;
}

void X11ScreenLock::Backstop() {
    if (Released || !X11) return;
    xcb_connection_t* c = X11->Xcb();
    struct Asked {
        CoverWindow* Cover;
        xcb_get_window_attributes_cookie_t Attributes;
        xcb_get_geometry_cookie_t Geometry;
        xcb_query_tree_cookie_t Tree;
    };
    std::vector<Asked> asked;
    for (CoverWindow& cover : Covers)
        if (cover.Widget && (cover.Window = quint32(cover.Widget->internalWinId())) && cover.Widget->isVisible())
            asked.push_back(Asked{&cover, xcb_get_window_attributes(c, cover.Window), xcb_get_geometry(c, cover.Window),
                                  xcb_query_tree(c, cover.Window)});
    for (const Asked& one : asked) {
        const auto attributes = X11->Await(xcb_get_window_attributes_reply, one.Attributes);
        const auto geometry = X11->Await(xcb_get_geometry_reply, one.Geometry);
        const auto tree = X11->Await(xcb_query_tree_reply, one.Tree);
        if (!attributes || !geometry || !tree) continue;  // gone: nothing to put back
        const bool mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
        const bool placed = QRect(geometry->x, geometry->y, geometry->width, geometry->height) == one.Cover->Area;
        const bool parented = tree->parent == one.Cover->Parent;
        if (mapped && placed && parented) continue;
        PutBack(*one.Cover, mapped, placed, parented);
    }
    // Without the overlay, whatever window came to the top of the root unreported is put below.
    if (!Composite && !Covers.isEmpty()) {
        if (const auto tree = X11->Await(xcb_query_tree_reply, xcb_query_tree(c, Root))) {
            const int count = xcb_query_tree_children_length(tree.get());
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            if (count > 0 && !CoverOf(children[count - 1])) RaiseCovers();
        }
    }
    GrabAgain();
}
