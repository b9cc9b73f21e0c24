#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// What the X server sends back (a reply, or the error it sent instead) arrives in a block that its
// receiver frees. X11Reply is that block's one owner: it is freed once, when its owner goes.
struct X11Free {
    void operator()(void* block) const { std::free(block); }
};

template <typename T>
using X11Reply = std::unique_ptr<T, X11Free>;

using X11Error = X11Reply<xcb_generic_error_t>;

// The answer to one request: its reply, or the error the server sent instead; neither once the
// connection is lost. True when the reply came.
template <typename T>
struct X11Answer {
    X11Reply<T> Reply;
    X11Error Error;

    explicit operator bool() const { return Reply && !Error; }
    const T* operator->() const { return Reply.get(); }
    const T* get() const { return Reply.get(); }
};
