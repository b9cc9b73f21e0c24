/*
 * Turns the window size and the picture's natural size into one SlideLayout, placed in twips first
 * and converted to pixels last. LayoutSlide takes the box from PicturePlacement and the flags from
 * the transition, LayoutFailure centres the picture itself, and both finish with Measure.
 */
#include "show/SlideLayout.h"

#include "show/PicturePlacement.h"
#include "show/transitions/Transitions.h"

namespace {

// The sizes that follow from where the box is.
void Measure(SlideLayout& layout, TwipScale scale) {
    // BoxTwips, SourceTwips and Stretched must be filled in before this runs.
    layout.Box = scale.BoxPixels(layout.BoxTwips);
    layout.SourcePixels = scale.Pixels(layout.SourceTwips);
    layout.DrawPixels = layout.Stretched ? layout.Box.size() : layout.SourcePixels;
    layout.TargetTwips = scale.Twips(layout.Box.size());
    layout.FudgeX = scale.OnePixelX();
    layout.FudgeY = scale.OnePixelY();
}

}  // namespace

SlideLayout LayoutSlide(QSize window, const SlidePicture& picture, const Brindlewick::SettingsState& settings,
                        const QString& transition, SlideDraws draws, TwipScale scale) {
    const QSize windowTwips = scale.Twips(window);
    const PicturePlacement place(windowTwips, picture.Natural);
    SlideLayout layout;
    // Settled first, since the source size and the box both depend on it.
    layout.Stretched = settings.FullScreen == 1 && !IsSlide(transition);
    layout.SourceTwips = place.Source(layout.Stretched);
    layout.OnWindow = SlidesOnTheWindow(transition, layout.SourceTwips, windowTwips);
    layout.CoversAtOnce = picture.Opaque && DrawsWholeAtOnce(transition);
    layout.BoxTwips = place.Picture1(layout.Stretched, settings.KeepProportions != 0, settings.ImagePositionRandom != 0,
                                     place.RandomOffsetX(draws.X), place.RandomOffsetY(draws.Y));
    Measure(layout, scale);
    return layout;
}

SlideLayout LayoutFailure(QSize window, QSize natural, TwipScale scale) {
    const QSize windowTwips = scale.Twips(window);
    SlideLayout layout;
    // A window 9600 wide and a picture 4800 wide give a left edge of 2400; a wider picture than
    // the window gets a negative one.
    layout.BoxTwips = QRect((windowTwips.width() - natural.width()) / 2, (windowTwips.height() - natural.height()) / 2,
                            natural.width(), natural.height());
    layout.SourceTwips = natural;
    Measure(layout, scale);
    return layout;
}
