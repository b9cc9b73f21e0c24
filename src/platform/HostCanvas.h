#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <memory>

class X11Connection;

// A window of the program's own inside another program's window (a screen-saver daemon's), on
// which pictures are put straight from memory. It is a plain child window with no properties at
// all, made and drawn over the X connection: unlike a Qt window it never tells a window manager
// anything, since a window inside a daemon's window is no business of one.
class HostCanvas {
public:
    virtual ~HostCanvas() = default;

    // A canvas of size (pixels) at the top left of window host, shown at once and black until a
    // picture is put on it. nullptr where there is none to be had: no X server, no such window, or
    // a screen whose pixels are not the 32-bit pixels of the program's pictures. x11 is Qt's
    // connection unless a test gives its own (then exposures are not seen); a test may also keep
    // the canvas from shared memory, as a server on another machine would.
    static std::unique_ptr<HostCanvas> Into(quint32 host, QSize size, X11Connection* x11 = nullptr,
                                            bool sharedMemory = true);

    virtual quint32 Id() const = 0;

    // The canvas takes size; what it shows is then not known until the next whole picture.
    virtual void Resize(QSize size) = 0;

    // Puts rectangle of frame (32-bit RGB, as large as the canvas) on the canvas at the same place.
    // A frame of another size than the picture shown so far is taken whole.
    virtual void Put(const QImage& frame, const QRect& rectangle) = 0;

    // The picture the canvas shows, as put; null after a resize and before the first put. The canvas
    // itself puts it again where the host was covered.
    virtual const QImage& Shown() const = 0;
};
