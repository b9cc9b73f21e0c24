#pragma once

#include <QImage>
#include <QRect>

// The rectangle around every pixel in which two frames of a 32-bit picture differ: what a screen
// that keeps its last frame is sent again, so that a slide standing still costs nothing and a
// transition's step only its part of the screen. Empty when they are the same; the whole of now
// when the two cannot be compared (another size, format or depth).
QRect ChangedRect(const QImage& now, const QImage& before);
