#pragma once

#include <QRect>
#include <QSize>

// Where a slide's picture goes on the show window and at what size, without a window; all in
// twips. No picture is ever distorted unless the user asks for stretching: a picture larger than
// the window in either direction is shown whole, scaled down with its proportions; a smaller one
// at its natural size.
class PicturePlacement {
public:
    PicturePlacement(QSize window, QSize natural);

    // The picture's size when shown at natural size: its own size, or the largest size with its
    // proportions that fits the window when it is larger in either direction. The random offsets,
    // the grid of the transitions and the slides measure the picture by it.
    QSize Box() const { return NaturalBox; }

    // floor((rounded(window − box) + 1) × r): a random offset of the box within the window.
    qint32 RandomOffsetX(double r) const;
    qint32 RandomOffsetY(double r) const;

    // Picture1's rectangle. Stretched (full screen, no slide): the whole window, or with
    // keepProportions the largest proportional fit (larger or smaller), centred, black around it.
    // Otherwise the box, centred or at the random offsets rx and ry.
    QRect Picture1(bool stretched, bool keepProportions, bool randomPosition, qint32 rx, qint32 ry) const;

    // The size Image1 is measured at for the transitions: the natural size where the transitions
    // scale it into Picture1 (stretched), else the box, so cells and slides copy at one scale.
    QSize Source(bool stretched) const { return stretched ? Natural : NaturalBox; }

    // The largest size of picture's proportions within bounds (never empty for a picture).
    static QSize Fit(QSize picture, QSize bounds);

private:
    QSize Window;
    QSize Natural;
    QSize NaturalBox;
};
