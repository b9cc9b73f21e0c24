#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>
#include <xcb/shm.h>

#include <cstddef>
#include <optional>

class X11Connection;

// The two ways a 32-bit picture of ours reaches an X window: memory the server reads itself, and
// rows sent over the connection where it cannot (a server on another machine, no shared memory).

// A block of memory shared with the X server, attached there as Segment. Marked for removal at
// once, so it goes with the last process that holds it; nothing when the system or the server
// cannot share memory with us.
struct X11SharedMemory {
    xcb_shm_seg_t Segment = 0;
    uchar* Pixels = nullptr;
};
std::optional<X11SharedMemory> AttachSharedMemory(X11Connection& x11, size_t bytes);

// Puts the part of picture to window at target through the connection, in bands of rows that each
// fit in one request (about a megabyte at most).
void PutRows(X11Connection& x11, xcb_window_t window, xcb_gcontext_t gc, uint8_t depth, const QImage& picture,
             const QRect& part, QPoint target);
