#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

// The soft fill behind a picture that leaves bars on the screen: the same picture scaled to cover
// the whole window, blurred strongly and darkened, so the bars echo the photo's colours instead of
// showing black. It is made at a small size (a sixteenth of the window a side), where a few box
// blur passes are cheap, and only then scaled up to the window; a large blur at full size would
// cost more than decoding the photo.
namespace Backdrop {

// How bright the backdrop is against the picture itself (0 black, 1 as bright).
constexpr int BrightnessPercent = 45;
// How much smaller than the window the blur is worked out at, on each side.
constexpr int Reduction = 16;

// The window-sized backdrop of picture (RGB32, opaque); a null image for an empty picture or window.
// The part under box, which the picture itself covers, is left black rather than drawn.
QImage Of(const QImage& picture, QSize window, const QRect& box = {});

// The small stages on their own, for tests: the picture's central part of the window's proportions
// averaged down to size, and the box blur of radius passes times over in each direction with the
// edges held, then darkened.
QImage Cover(const QImage& picture, QSize size);
void BlurAndDarken(QImage& small, int radius, int passes);

}  // namespace Backdrop
