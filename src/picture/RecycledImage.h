#pragma once

#include <QImage>
#include <QSize>

// An RGB32 image for a decoded picture, whose pixels are kept once no image uses them and given
// to the next one of no larger size. A show decodes a photo of about the screen's size every slide,
// and a fresh buffer of that size costs the kernel a fault and a cleared page for every 4 KB of it;
// the pixels of the slide before are let go just before the next decode begins, so keeping them
// adds nothing to the peak. At most one buffer is kept (the largest), and only buffers of a
// megabyte or more: small pictures come and go as any other image.
//
// The image may be shared, copied and destroyed on any thread like any other. Returns a null image
// when the memory cannot be had.
QImage RecycledImage(QSize size);

// How many bytes the kept buffer holds (0 when none): for tests.
std::size_t RecycledImageBytes();
