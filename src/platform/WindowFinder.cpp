#include "platform/WindowFinder.h"

#include "platform/X11Connection.h"

#include <QGuiApplication>
#include <QWindow>

#include <vector>

namespace WindowFinder {

namespace {

// The windows a title search has to look at: every child of each root (override-redirect windows
// such as the show, and all top-levels when no window manager runs) and, under a window manager,
// the clients it lists in _NET_CLIENT_LIST, whose own windows sit inside its frames.
std::vector<xcb_window_t> CandidateWindows(X11Connection& x11) {
    xcb_connection_t* c = x11.Xcb();
    std::vector<xcb_window_t> windows;
    const xcb_atom_t clientList = x11.Atom("_NET_CLIENT_LIST");
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        const xcb_window_t root = it.data->root;
        if (const auto tree = x11.Await(xcb_query_tree_reply, xcb_query_tree(c, root)); tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            windows.insert(windows.end(), children, children + xcb_query_tree_children_length(tree.get()));
        }
        if (clientList == XCB_ATOM_NONE) continue;
        const auto list =
            x11.Await(xcb_get_property_reply, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 1u << 16));
        if (list && list->format == 32) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
            windows.insert(windows.end(), ids, ids + xcb_get_property_value_length(list.get()) / 4);
        }
    }
    return windows;
}

bool SearchX11(X11Connection& x11, const QString& title) {
    xcb_connection_t* c = x11.Xcb();
    const xcb_atom_t netWmName = x11.Atom("_NET_WM_NAME");
    const xcb_atom_t utf8String = x11.Atom("UTF8_STRING");
    const std::vector<xcb_window_t> windows = CandidateWindows(x11);
    constexpr uint32_t MaxTitleWords = 1024;

    // All requests go out before the first reply is awaited: one round trip, not one per window.
    std::vector<xcb_get_property_cookie_t> netNames, wmNames;
    netNames.reserve(windows.size());
    wmNames.reserve(windows.size());
    for (const xcb_window_t w : windows) {
        netNames.push_back(xcb_get_property(c, 0, w, netWmName, utf8String, 0, MaxTitleWords));
        wmNames.push_back(xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, MaxTitleWords));
    }
    bool found = false;
    for (size_t i = 0; i < windows.size(); ++i) {
        const auto net = x11.Await(xcb_get_property_reply, netNames[i]);
        const auto wm = x11.Await(xcb_get_property_reply, wmNames[i]);
        if (found) continue;  // the remaining replies are still collected, so none is left queued
        QString name;
        if (net && net->type != XCB_ATOM_NONE && net->format == 8) {
            name = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(net.get())),
                                     xcb_get_property_value_length(net.get()));
        } else if (wm && wm->type != XCB_ATOM_NONE && wm->format == 8) {
            const auto* text = static_cast<const char*>(xcb_get_property_value(wm.get()));
            const int length = xcb_get_property_value_length(wm.get());
            name = wm->type == utf8String ? QString::fromUtf8(text, length) : QString::fromLatin1(text, length);
        } else {
            continue;
        }
        found = name == title;
    }
    return found;
}

}  // namespace

bool TopLevelWindowExists(const QString& title) {
    if (X11Connection* x11 = X11Connection::OfQt()) return SearchX11(*x11, title);
    const auto windows = QGuiApplication::topLevelWindows();
    for (const QWindow* window : windows) {
        if (window->title() == title) return true;
    }
    return false;
}

}  // namespace WindowFinder
