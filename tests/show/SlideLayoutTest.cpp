// The layout of one slide: its box on the window in twips and in pixels, the sizes its picture is
// measured and drawn at, and the transitions' grid, for every shape of picture, setting and
// transition, on screens of 15 and 12 twips per pixel. The table is worked out by hand; the sweep
// holds the layout to the arithmetic the show window did inline before it had one.
#include "show/SlideLayout.h"

#include "show/PicturePlacement.h"
#include "show/transitions/Transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// A row is filled by position, inputs first and then the values expected of the layout, so a field
// added or moved here shifts every value behind it. Neighbours of the same type, such as the sizes
// at the end, could change places without a compile error.
struct LayoutCase {
    const char* Name;
    QSize Window;  // pixels
    // Serves both axes and turns pixels into twips: 640 by 480 pixels at 15 make a window of 9600
    // by 7200 twips, the area in which the rows place their boxes.
    double Tpp;
    QSize Natural;  // twips
    bool Opaque;
    qint16 FullScreen, KeepProportions, RandomPlace;
    const char* Transition;
    // Fractions of the free space left of and above the picture, which count only with RandomPlace
    // set. A picture of 4800 by 3600 twips leaves 4800 by 3600 free on the VGA window, so draws of
    // 0.5 and 0.25 put it at 2400, 900. A draw of 0.99999 gives 4799.95, expected as 4800, where
    // the box just touches the far edge.
    SlideDraws Draws;
    // Expected:
    bool Stretched, OnWindow, CoversAtOnce;
    // The same box in both units. Each pixel value is rounded on its own, and the width and height
    // never fall below 1: a box at 4799 twips, one twip wide, is at pixel 320 and one pixel wide,
    // although 1/15 rounds to 0.
    QRect BoxTwips, Box;
    // The source is scaled down to fit the window only when the slide is not stretched: 19200 by
    // 7200 twips becomes 9600 by 3600, but stays as it is for a stretched slide. TargetTwips is
    // the pixel box multiplied back, not BoxTwips, so the two differ when the box ends between
    // pixels: 6915 twips at 12 are 576 pixels, and those are 6912 twips.
    QSize SourceTwips, SourcePixels, DrawPixels, TargetTwips;
};

// Sets just the three settings that the rows vary; the others keep the defaults of SettingsState,
// so a layout that came to depend on another setting would need a field for it here.
Brindlewick::SettingsState SettingsOf(const LayoutCase& c) {
    Brindlewick::SettingsState settings;
    settings.FullScreen = c.FullScreen;
    settings.KeepProportions = c.KeepProportions;
    settings.ImagePositionRandom = c.RandomPlace;
    return settings;
}

const QSize VGA(640, 480);

// The centred rows can be checked by hand: (9600 - 4800) / 2 = 2400 and (7200 - 3600) / 2 = 1800
// twips, which at 15 are the pixels 160 and 120. Rows with the same geometry differ in one input,
// so that a failure points to the rule that input drives.
const LayoutCase Cases[] = {
    {"small, centred, cut", VGA, 15, {4800, 3600}, true, 0, 0, 0, "Normal", {}, false, false, true,
     {2400, 1800, 4800, 3600}, {160, 120, 320, 240}, {4800, 3600}, {320, 240}, {320, 240}, {4800, 3600}},
    {"transparent: the cut keeps what is behind", VGA, 15, {4800, 3600}, false, 0, 0, 0, "Normal", {}, false, false,
     false, {2400, 1800, 4800, 3600}, {160, 120, 320, 240}, {4800, 3600}, {320, 240}, {320, 240}, {4800, 3600}},
    {"blocks never cover at once", VGA, 15, {4800, 3600}, true, 0, 0, 0, "Random Blocks", {}, false, false, false,
     {2400, 1800, 4800, 3600}, {160, 120, 320, 240}, {4800, 3600}, {320, 240}, {320, 240}, {4800, 3600}},
    {"stretched to the window", VGA, 15, {4800, 3600}, true, 1, 0, 0, "Top To Bottom", {}, true, false, false,
     {0, 0, 9600, 7200}, {0, 0, 640, 480}, {4800, 3600}, {320, 240}, {640, 480}, {9600, 7200}},
    {"stretched with proportions, bars above and below", VGA, 15, {4800, 2400}, true, 1, 1, 0, "Normal", {}, true,
     false, true, {0, 1200, 9600, 4800}, {0, 80, 640, 320}, {4800, 2400}, {320, 160}, {640, 320}, {9600, 4800}},
    {"a slide is never stretched", VGA, 15, {4800, 3600}, true, 1, 0, 0, "Slide Top To Center", {}, false, true,
     false, {2400, 1800, 4800, 3600}, {160, 120, 320, 240}, {4800, 3600}, {320, 240}, {320, 240}, {4800, 3600}},
    {"a slide of a picture as tall as the window shows it in Picture1", VGA, 15, {4800, 7200}, true, 0, 0, 0,
     "Slide Top To Center", {}, false, false, false, {2400, 0, 4800, 7200}, {160, 0, 320, 480}, {4800, 7200},
     {320, 480}, {320, 480}, {4800, 7200}},
    {"random place", VGA, 15, {4800, 3600}, true, 0, 0, 1, "Normal", {0.5, 0.25}, false, false, true,
     {2400, 900, 4800, 3600}, {160, 60, 320, 240}, {4800, 3600}, {320, 240}, {320, 240}, {4800, 3600}},
    {"random place at the far corner", VGA, 15, {4800, 3600}, true, 0, 0, 1, "Normal", {0.99999, 0.99999}, false,
     false, true, {4800, 3600, 4800, 3600}, {320, 240, 320, 240}, {4800, 3600}, {320, 240}, {320, 240}, {4800, 3600}},
    {"larger than the window: scaled down whole", VGA, 15, {19200, 7200}, true, 0, 0, 0, "Normal", {}, false, false,
     true, {0, 1800, 9600, 3600}, {0, 120, 640, 240}, {9600, 3600}, {640, 240}, {640, 240}, {9600, 3600}},
    {"larger and stretched: measured at its natural size", VGA, 15, {19200, 7200}, true, 1, 0, 0, "Normal", {}, true,
     false, true, {0, 0, 9600, 7200}, {0, 0, 640, 480}, {19200, 7200}, {1280, 480}, {640, 480}, {9600, 7200}},
    // 120 DPI: a box of 6915 twips is 576.25 pixels, drawn as 576, and the grid divides 6912.
    {"12 twips a pixel, box between pixels", {683, 384}, 12, {12012, 8004}, true, 0, 0, 0, "Normal", {}, false, false,
     true, {640, 0, 6915, 4608}, {53, 0, 576, 384}, {6915, 4608}, {576, 384}, {576, 384}, {6912, 4608}},
    {"a line one twip wide keeps a pixel of box", VGA, 15, {1, 3600}, true, 0, 0, 0, "Normal", {}, false, false, true,
     {4799, 1800, 1, 3600}, {320, 120, 1, 240}, {1, 3600}, {0, 240}, {0, 240}, {15, 3600}},
    // A name of no transition draws as Normal, and is placed as Normal is: stretched.
    {"unknown name that begins like a slide", VGA, 15, {4800, 3600}, true, 1, 0, 0, "Slide Sideways", {}, true, false,
     true, {0, 0, 9600, 7200}, {0, 0, 640, 480}, {4800, 3600}, {320, 240}, {640, 480}, {9600, 7200}},
};

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

// These are EXPECTs, so one run reports each field of a row that is wrong, which helps to tell a
// wrong box from the values derived from it.
TEST_P(LayoutTable, BoxSourceAndGrid) {
    const LayoutCase& c = GetParam();
    const SlideLayout got = LayoutSlide(c.Window, {c.Natural, c.Opaque}, SettingsOf(c), QLatin1String(c.Transition),
                                        c.Draws, TwipScale{c.Tpp, c.Tpp});
    EXPECT_EQ(got.Stretched, c.Stretched);
    EXPECT_EQ(got.OnWindow, c.OnWindow);
    EXPECT_EQ(got.CoversAtOnce, c.CoversAtOnce);
    EXPECT_EQ(got.BoxTwips, c.BoxTwips);
    EXPECT_EQ(got.Box, c.Box);
    EXPECT_EQ(got.SourceTwips, c.SourceTwips);
    EXPECT_EQ(got.SourcePixels, c.SourcePixels);
    EXPECT_EQ(got.DrawPixels, c.DrawPixels);
    EXPECT_EQ(got.TargetTwips, c.TargetTwips);
    EXPECT_EQ(got.FudgeX, qint32(c.Tpp));
    EXPECT_EQ(got.FudgeY, qint32(c.Tpp));
}

// The row's name becomes part of the test's name, where GoogleTest takes no spaces or punctuation:
// "small, centred, cut" turns into "smallcentredcut". Two rows must therefore still differ once
// everything but letters and digits is dropped.
INSTANTIATE_TEST_SUITE_P(Slides, LayoutTable, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             std::string name;
                             // The cast matters because std::isalnum is undefined for a negative
                             // char other than EOF, which a non-ASCII letter in a name could give.
                             for (const char* p = info.param.Name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// The show window's own arithmetic before the layout was one function, kept here as the measure:
// the pixels of every slide must stay as they were.
SlideLayout FormerLayout(QSize window, const SlidePicture& picture, const Brindlewick::SettingsState& settings,
                         const QString& name, SlideDraws draws, qint16 tppX, qint16 tppY) {
    SlideLayout l;
    const QSize windowTwips(window.width() * tppX, window.height() * tppY);
    const PicturePlacement place(windowTwips, picture.Natural);
    // Both offsets are worked out even for a centred picture; Picture1 is told below whether the
    // place is random.
    const qint32 rx = place.RandomOffsetX(draws.X), ry = place.RandomOffsetY(draws.Y);
    // This must be settled before the source and the box, which both depend on it. Any name
    // beginning with "Slide" counts here, whereas the table expects the unknown "Slide Sideways"
    // to be stretched; the sweep takes its names from DissolveNameList, so it doesn't meet that
    // difference.
    l.Stretched = settings.FullScreen == 1 && !name.startsWith(QLatin1String("Slide"));
    l.SourceTwips = place.Source(l.Stretched);
    l.CoversAtOnce = DrawsWholeAtOnce(name) && picture.Opaque;
    l.BoxTwips = place.Picture1(l.Stretched, settings.KeepProportions != 0, settings.ImagePositionRandom != 0, rx, ry);
    // Needs SourceTwips from above, the size after any scaling down, and not the picture's natural
    // size.
    l.OnWindow = SlidesOnTheWindow(name, l.SourceTwips, windowTwips);
    const QRect& t = l.BoxTwips;
    l.Box = QRect(int(std::lround(t.x() / double(tppX))), int(std::lround(t.y() / double(tppY))),
                  std::max(1, int(std::lround(t.width() / double(tppX)))),
                  std::max(1, int(std::lround(t.height() / double(tppY)))));
    // Unlike the box, the source has no lower limit of one pixel: a picture one twip wide has a
    // source 0 pixels wide.
    l.SourcePixels = QSize(int(std::lround(l.SourceTwips.width() / double(tppX))),
                           int(std::lround(l.SourceTwips.height() / double(tppY))));
    l.FudgeX = tppX;
    l.FudgeY = tppY;
    // Taken from the rounded box so that the grid covers whole pixels exactly.
    l.TargetTwips = QSize(l.Box.width() * tppX, l.Box.height() * tppY);
    l.DrawPixels = l.Stretched ? l.Box.size() : l.SourcePixels;
    return l;
}

TEST(SlideLayout, EverySlideKeepsTheFormerPixels) {
    // The fixed seed makes a failing case come back at the next run of the same build.
    std::mt19937 random(33);
    // Both ends are included, so between(0, 6) reaches all seven resolutions, and between(0, 14)
    // needs at least fifteen names in the list.
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int compared = 0;
    for (int i = 0; i < 4000; ++i) {
        const qint16 tpp = qint16(std::array{15, 12, 10, 8, 7, 5, 3}[size_t(between(0, 6))]);
        const QSize window(between(1, 4000), between(1, 2400));
        // About one width in four is a bare number of twips and may end between pixels; the other
        // widths, and all heights, are whole pixels. With up to 9000 pixels against a window of at
        // most 4000 by 2400, scaling down is covered as well.
        const QSize natural(between(1, 9000) * (between(0, 3) == 0 ? 1 : tpp), between(1, 9000) * tpp);
        Brindlewick::SettingsState settings;
        settings.FullScreen = qint16(between(0, 1));
        settings.KeepProportions = qint16(between(0, 1));
        settings.ImagePositionRandom = qint16(between(0, 1));
        const QString name = QLatin1String(Brindlewick::DissolveNameList[size_t(between(0, 14))]);
        const SlideDraws draws{unit(random), unit(random)};
        const SlidePicture picture{natural, between(0, 1) == 1};
        const SlideLayout want = FormerLayout(window, picture, settings, name, draws, tpp, tpp);
        const SlideLayout got = LayoutSlide(window, picture, settings, name, draws, TwipScale{double(tpp), double(tpp)});
        // Stops at the first difference, and the message gives the name, window, picture and
        // resolution. The settings and draws are not in it.
        ASSERT_EQ(got, want) << name.toStdString() << " window " << window.width() << "x" << window.height()
                             << " picture " << natural.width() << "x" << natural.height() << " at " << tpp;
        ++compared;
    }
    EXPECT_EQ(compared, 4000);
}

// The failure's built-in picture: centred at its natural size, one pixel of box at least.
TEST(SlideLayout, FailureIsCentredAtNaturalSize) {
    // The free space is halved as for a slide: (9600 - 1500) / 2 = 4050 and (7200 - 600) / 2 =
    // 3300 twips, or 270 and 220 pixels at 15.
    const SlideLayout got = LayoutFailure(VGA, QSize(1500, 600), TwipScale{15, 15});
    EXPECT_EQ(got.BoxTwips, QRect(4050, 3300, 1500, 600));
    EXPECT_EQ(got.Box, QRect(270, 220, 100, 40));
    EXPECT_FALSE(got.OnWindow);
    EXPECT_FALSE(got.CoversAtOnce);
}

}  // namespace
