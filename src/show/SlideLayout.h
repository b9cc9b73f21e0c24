#pragma once

#include "core/Brindlewick.h"
#include "core/Twips.h"

#include <QRect>
#include <QSize>
#include <QString>

// Where one slide goes and at what sizes it is drawn, decided in one place without a window: the
// show window only applies the result. Everything the transitions measure in twips and everything
// the screen needs in pixels comes out of the one conversion of core/Twips.h.

// The two random numbers a slide draws for its place, in the order the show draws them (before its
// transition is chosen); used only when the settings ask for a random place.
struct SlideDraws {
    double X = 0;
    double Y = 0;
};

// What the layout reads of a slide's picture.
struct SlidePicture {
    QSize Natural;  // its natural size, in twips
    // A raster picture without transparency: a transition that draws it whole at once covers every
    // pixel of Picture1 in its first step (a metafile draws as it goes, transparency shows through).
    bool Opaque = false;
};

struct SlideLayout {
    // The transition scales the picture into the box (full screen, not a slide).
    bool Stretched = false;
    // A slide that moves the picture in on the show window itself, not in Picture1.
    bool OnWindow = false;
    // The first step covers all of Picture1: nothing of the screen needs copying into it first.
    bool CoversAtOnce = false;
    QRect BoxTwips;  // Picture1's rectangle on the window
    QRect Box;       // the same, in pixels
    // The size the picture is measured at for the transitions: its natural size when stretched,
    // else its box (a picture larger than the window is shown at the box's size from here on).
    QSize SourceTwips;
    QSize SourcePixels;
    // The size the picture is prepared to be drawn at: the box when stretched, else the source.
    QSize DrawPixels;
    // Picture1's size in twips, which the grid of the block and curtain transitions divides.
    QSize TargetTwips;
    // One pixel in twips: every cell overlaps its neighbours by it.
    qint32 FudgeX = 15;
    qint32 FudgeY = 15;

    bool operator==(const SlideLayout&) const = default;
};

// The layout of a slide with picture on a window of window pixels, with the settings' FullScreen,
// KeepProportions and ImagePositionRandom, for the transition of that name.
SlideLayout LayoutSlide(QSize window, const SlidePicture& picture, const Brindlewick::SettingsState& settings,
                        const QString& transition, SlideDraws draws, TwipScale scale);

// The built-in picture that stands for a failure, centred on the window at its natural size, drawn
// whole at once.
SlideLayout LayoutFailure(QSize window, QSize natural, TwipScale scale);
