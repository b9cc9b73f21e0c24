#include "platform/X11Connection.h"

#include <QGuiApplication>
#include <QPointer>

#include <memory>
#include <vector>

bool X11Connection::QtRunsOnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

X11Connection* X11Connection::OfQt() {
    if (!qGuiApp || !QtRunsOnX11()) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return nullptr;
    // One object for each connection an application has had. Those of a finished application stay,
    // unused, so a pointer kept to one never stands for a later connection at the same address.
    static std::vector<std::unique_ptr<X11Connection>> connections;
    static QPointer<QGuiApplication> application;
    if (connections.empty() || connections.back()->Connection != connection || application != qGuiApp) {
        connections.push_back(std::make_unique<X11Connection>(connection));
        application = qGuiApp;
    }
    return connections.back().get();
}

X11Connection::X11Connection(xcb_connection_t* connection) : Connection(connection) {}

xcb_window_t X11Connection::Root() const {
    // A connection in the error state has no setup worth reading, whatever xcb_get_setup hands back.
    if (xcb_connection_has_error(Connection)) return XCB_WINDOW_NONE;
    const xcb_setup_t* setup = xcb_get_setup(Connection);
    if (!setup) return XCB_WINDOW_NONE;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t X11Connection::Atom(std::string_view name) {
    std::string key(name);
    if (const auto known = Atoms.find(key); known != Atoms.end()) return known->second;
    const X11Answer<xcb_intern_atom_reply_t> interned =
        Await(xcb_intern_atom_reply, xcb_intern_atom(Connection, 0, uint16_t(name.size()), name.data()));
    if (!interned) return XCB_ATOM_NONE;
    Atoms.emplace(std::move(key), interned->atom);
    return interned->atom;
}

X11Error X11Connection::Check(xcb_void_cookie_t cookie) const { return X11Error(xcb_request_check(Connection, cookie)); }

void X11Connection::Flush() const { xcb_flush(Connection); }
