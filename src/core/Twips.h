#pragma once

#include <QRect>
#include <QSize>

#include <algorithm>
#include <cmath>

// Twips and pixels: one screen's twips per pixel (15 at 96 DPI), and the one rule between the two.
// Geometry stays in twips, as the product measures it; it becomes pixels only where it is drawn.
// A length in twips becomes the nearest whole number of pixels, a half away from zero; a length in
// pixels becomes twips the same way (exact while a screen's twips per pixel is whole, as the
// start-up keeps it). The transitions' own steps, which stay in twips, round their halves to even
// as the product's arithmetic does (core/NumberConventions.h): that is no conversion.
struct TwipScale {
    double X = 15;  // twips per pixel across
    double Y = 15;  // twips per pixel down

    static int Nearest(double value) { return int(std::lround(value)); }

    // A screen's scale from its twips per pixel (1440 / its logical DPI), made whole by the same
    // rule: the program measures in whole twips per pixel, as the product's screen reports them.
    static TwipScale Whole(double twipsPerPixelX, double twipsPerPixelY) {
        return TwipScale{double(Nearest(twipsPerPixelX)), double(Nearest(twipsPerPixelY))};
    }

    QSize Twips(QSize pixels) const { return QSize(Nearest(pixels.width() * X), Nearest(pixels.height() * Y)); }

    int PixelsX(double twips) const { return Nearest(twips / X); }
    int PixelsY(double twips) const { return Nearest(twips / Y); }
    QSize Pixels(QSize twips) const { return QSize(PixelsX(twips.width()), PixelsY(twips.height())); }

    // A box on the screen: never narrower or lower than one pixel, so that it can be drawn at all.
    QSize BoxPixels(QSize twips) const { return Pixels(twips).expandedTo(QSize(1, 1)); }
    QRect BoxPixels(const QRect& twips) const {
        return QRect(QPoint(PixelsX(twips.x()), PixelsY(twips.y())), BoxPixels(twips.size()));
    }

    // One pixel, in whole twips.
    int OnePixelX() const { return Nearest(X); }
    int OnePixelY() const { return Nearest(Y); }

    bool operator==(const TwipScale&) const = default;
};
