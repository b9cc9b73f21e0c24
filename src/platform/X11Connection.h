#pragma once

#include "platform/X11Reply.h"

#include <xcb/xcb.h>

#include <string>
#include <string_view>
#include <unordered_map>

// The program's way to the X server. While Qt shows the windows on an X server it is Qt's own
// connection, so that the requests sent here and Qt's stay in one order. Atoms are asked for once
// per connection and kept; every reply and error has one owner (X11Reply). GUI thread only.
class X11Connection {
public:
    // Whether Qt shows the program's windows on an X server.
    static bool QtRunsOnX11();

    // Qt's connection while Qt runs on an X server; nullptr elsewhere (offscreen, Wayland) and
    // without an application. The same object as long as the application keeps that connection.
    static X11Connection* OfQt();

    // Talks over connection, which stays its opener's to close.
    explicit X11Connection(xcb_connection_t* connection);
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* Xcb() const { return Connection; }

    // The root window of the display's first screen; XCB_WINDOW_NONE without one.
    xcb_window_t Root() const;

    // The atom named name: interned at the first question and kept. XCB_ATOM_NONE when the server
    // did not answer (then it is asked again the next time).
    xcb_atom_t Atom(std::string_view name);

    // Waits for the answer to a request: Await(xcb_get_geometry_reply, xcb_get_geometry(x11.Xcb(), w)).
    // The error the server sent instead of the reply comes back in the answer.
    template <typename T, typename Cookie>
    X11Answer<T> Await(T* (*reply)(xcb_connection_t*, Cookie, xcb_generic_error_t**), Cookie cookie) const {
        xcb_generic_error_t* error = nullptr;
        X11Answer<T> answer;
        answer.Reply.reset(reply(Connection, cookie, &error));
        answer.Error.reset(error);
        return answer;
    }

    // Waits for a checked request without a reply: the error it caused, or none.
    X11Error Check(xcb_void_cookie_t cookie) const;

    // Sends what is queued.
    void Flush() const;

private:
    xcb_connection_t* Connection;
    std::unordered_map<std::string, xcb_atom_t> Atoms;
};
