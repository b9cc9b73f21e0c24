#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>

// An RGB32 image for a decoded picture, whose pixels are kept once no image uses them and given
// to the next one of no larger size. A show decodes a photo of about the screen's size every slide,
// and a fresh buffer of that size costs the kernel a fault and a cleared page for every 4 KB of it;
// the pixels of the slide before are let go just before the next decode begins, so keeping them
// adds nothing to the peak. At most one buffer is kept (the largest), and only buffers of a
// megabyte or more: small pictures come and go as any other image.
//
// A buffer handed to a smaller picture than it held before keeps its pages past the new picture's
// end: the next larger picture writes them again, and a page given back and written again costs a
// fault and a cleared page (a 2 MB one, here) every time, most slides of a show of mixed sizes.
//
// freshPages: none of the pixels is resident until written (they read as zero): for a decoder that
// holds much else before it writes the picture, so that the pixels of the picture before do not
// sit beside it meanwhile.
//
// The image may be shared, copied and destroyed on any thread like any other. Returns a null image
// when the memory cannot be had.
QImage RecycledImage(QSize size, bool freshPages = false);

// While one lives, a buffer that a RecycledImage on this thread makes anew is made with room for a
// picture of largest pixels, not only for the picture asked for: a caller that knows the largest
// picture it will decode (the screen, for a show) so makes its buffer once, and every smaller
// picture after it reuses it. Pages never written are not resident, so the room costs no memory.
class RecycledImageRoom {
public:
    explicit RecycledImageRoom(QSize largest);
    ~RecycledImageRoom();
    RecycledImageRoom(const RecycledImageRoom&) = delete;
    RecycledImageRoom& operator=(const RecycledImageRoom&) = delete;

private:
    std::size_t Before;
};

// How many bytes the kept buffer holds (0 when none): for tests.
std::size_t RecycledImageBytes();
