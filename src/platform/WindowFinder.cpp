#include "platform/WindowFinder.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace WindowFinder {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The windows a title search has to look at: every child of each root (override-redirect windows
// such as the show, and all top-levels when no window manager runs) and, under a window manager,
// the clients it lists in _NET_CLIENT_LIST, whose own windows sit inside its frames.
std::vector<xcb_window_t> CandidateWindows(xcb_connection_t* c) {
    std::vector<xcb_window_t> windows;
    const xcb_atom_t clientList = InternAtom(c, "_NET_CLIENT_LIST");
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        const xcb_window_t root = it.data->root;
        if (const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)); tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            windows.insert(windows.end(), children, children + xcb_query_tree_children_length(tree.get()));
        }
        if (clientList == XCB_ATOM_NONE) continue;
        const Reply<xcb_get_property_reply_t> list(xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 1u << 16), nullptr));
        if (list && list->format == 32) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
            windows.insert(windows.end(), ids, ids + xcb_get_property_value_length(list.get()) / 4);
        }
    }
    return windows;
}

bool SearchX11(xcb_connection_t* c, const QString& title) {
    const xcb_atom_t netWmName = InternAtom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8String = InternAtom(c, "UTF8_STRING");
    const std::vector<xcb_window_t> windows = CandidateWindows(c);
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
        const Reply<xcb_get_property_reply_t> net(xcb_get_property_reply(c, netNames[i], nullptr));
        const Reply<xcb_get_property_reply_t> wm(xcb_get_property_reply(c, wmNames[i], nullptr));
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
    if (qGuiApp) {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            if (xcb_connection_t* connection = x11->connection()) return SearchX11(connection, title);
        }
    }
    const auto windows = QGuiApplication::topLevelWindows();
    for (const QWindow* window : windows) {
        if (window->title() == title) return true;
    }
    return false;
}

}  // namespace WindowFinder
