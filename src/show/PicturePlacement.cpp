/*
 * Computes slide rectangles from two sizes alone. The constructor settles NaturalBox once through
 * Fit, and both the random offsets and the unstretched Picture1 work from it, so an offset drawn
 * here suits the box it places. Stretching with proportions goes back to Natural, since it may
 * also enlarge.
 */
#include "show/PicturePlacement.h"

#include "show/Sequencing.h"

#include <algorithm>
#include <cmath>

PicturePlacement::PicturePlacement(QSize window, QSize natural) : Window(window), Natural(natural) {
    const bool larger = natural.width() > window.width() || natural.height() > window.height();
    NaturalBox = larger ? Fit(natural, window) : natural;
}

QSize PicturePlacement::Fit(QSize picture, QSize bounds) {
    if (picture.isEmpty() || bounds.isEmpty()) return picture;
    // A 4000 by 1000 picture in a 1000 by 800 window scales by min(0.25, 0.8) = 0.25 and becomes
    // 1000 by 250.
    const double scale = std::min(double(bounds.width()) / picture.width(), double(bounds.height()) / picture.height());
    // The side that limits the scale meets the window exactly; the other is rounded within it.
    const qint32 width = std::clamp<qint32>(qint32(std::lround(picture.width() * scale)), 1, bounds.width());
    // The lower bound of 1 keeps a very thin picture from vanishing: 10000 by 2 within 1000 by
    // 1000 would round to height 0.
    const qint32 height = std::clamp<qint32>(qint32(std::lround(picture.height() * scale)), 1, bounds.height());
    return QSize(width, height);
}

qint32 PicturePlacement::RandomOffsetX(double r) const {
    return Sequencing::RandomOffset(Window.width(), NaturalBox.width(), r);
}

qint32 PicturePlacement::RandomOffsetY(double r) const {
    return Sequencing::RandomOffset(Window.height(), NaturalBox.height(), r);
}

QRect PicturePlacement::Picture1(bool stretched, bool keepProportions, bool randomPosition, qint32 rx, qint32 ry) const {
    if (stretched && !keepProportions) return QRect(QPoint(0, 0), Window);
    if (stretched) {
        const QSize fitted = Fit(Natural, Window);
        return QRect((Window.width() - fitted.width()) / 2, (Window.height() - fitted.height()) / 2, fitted.width(),
                     fitted.height());
    }
    const qint32 left = randomPosition ? rx : (Window.width() - NaturalBox.width()) / 2;
    const qint32 top = randomPosition ? ry : (Window.height() - NaturalBox.height()) / 2;
    return QRect(left, top, NaturalBox.width(), NaturalBox.height());
}
