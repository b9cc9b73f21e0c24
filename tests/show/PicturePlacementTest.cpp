// Where a slide's picture goes and at what size: every shape of picture against the window, in both
// sizes and with and without keeping proportions. All in twips (1280 × 800 pixels at 15 twips).
#include "show/PicturePlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const QSize Window(19200, 12000);

struct PlacementCase {
    const char* Name;
    QSize Natural;
    bool FullScreen;
    bool KeepProportions;
    QSize Box;       // the picture's size at natural size, for the offsets and the grid
    QRect Picture1;  // centred
    QSize Source;    // what Image1 is measured at for the transitions
};

class PlacementTable : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTable, BoxPicture1AndSource) {
    const PlacementCase& c = GetParam();
    const PicturePlacement place(Window, c.Natural);
    EXPECT_EQ(place.Box(), c.Box);
    EXPECT_EQ(place.Picture1(c.FullScreen, c.KeepProportions, false, 0, 0), c.Picture1);
    EXPECT_EQ(place.Source(c.FullScreen), c.Source);
    // Nothing is distorted unless the user asks for stretching: within one twip of the picture's own shape.
    const QRect drawn = place.Picture1(c.FullScreen, c.KeepProportions, false, 0, 0);
    if (!c.FullScreen || c.KeepProportions) {
        EXPECT_NEAR(double(drawn.width()) * c.Natural.height() / c.Natural.width(), drawn.height(), 1.0);
        EXPECT_TRUE(QRect(QPoint(0, 0), Window).contains(drawn));
    }
}

// smaller 400 × 300 px, wider 2000 × 400 px, taller 800 × 1200 px (an upright photo), larger 3840 × 2880 px.
const QSize Smaller(6000, 4500), Wider(30000, 6000), Taller(12000, 18000), Larger(57600, 43200);

INSTANTIATE_TEST_SUITE_P(
    Shapes, PlacementTable,
    ::testing::Values(
        // "Original": natural size when it fits, otherwise shrunk whole with its proportions.
        PlacementCase{"SmallerOriginal", Smaller, false, true, Smaller, QRect(6600, 3750, 6000, 4500), Smaller},
        PlacementCase{"SmallerOriginalAnyway", Smaller, false, false, Smaller, QRect(6600, 3750, 6000, 4500), Smaller},
        PlacementCase{"WiderOriginal", Wider, false, true, QSize(19200, 3840), QRect(0, 4080, 19200, 3840), QSize(19200, 3840)},
        PlacementCase{"WiderOriginalAnyway", Wider, false, false, QSize(19200, 3840), QRect(0, 4080, 19200, 3840), QSize(19200, 3840)},
        PlacementCase{"TallerOriginal", Taller, false, true, QSize(8000, 12000), QRect(5600, 0, 8000, 12000), QSize(8000, 12000)},
        PlacementCase{"TallerOriginalAnyway", Taller, false, false, QSize(8000, 12000), QRect(5600, 0, 8000, 12000), QSize(8000, 12000)},
        PlacementCase{"LargerOriginal", Larger, false, true, QSize(16000, 12000), QRect(1600, 0, 16000, 12000), QSize(16000, 12000)},
        PlacementCase{"LargerOriginalAnyway", Larger, false, false, QSize(16000, 12000), QRect(1600, 0, 16000, 12000), QSize(16000, 12000)},
        // "Full Screen" keeping proportions: the largest fit, larger or smaller, centred.
        PlacementCase{"SmallerFullScreen", Smaller, true, true, Smaller, QRect(1600, 0, 16000, 12000), Smaller},
        PlacementCase{"WiderFullScreen", Wider, true, true, QSize(19200, 3840), QRect(0, 4080, 19200, 3840), Wider},
        PlacementCase{"TallerFullScreen", Taller, true, true, QSize(8000, 12000), QRect(5600, 0, 8000, 12000), Taller},
        PlacementCase{"LargerFullScreen", Larger, true, true, QSize(16000, 12000), QRect(1600, 0, 16000, 12000), Larger},
        // "Full Screen" without: stretched to the whole window.
        PlacementCase{"SmallerStretched", Smaller, true, false, Smaller, QRect(0, 0, 19200, 12000), Smaller},
        PlacementCase{"WiderStretched", Wider, true, false, QSize(19200, 3840), QRect(0, 0, 19200, 12000), Wider},
        PlacementCase{"TallerStretched", Taller, true, false, QSize(8000, 12000), QRect(0, 0, 19200, 12000), Taller},
        PlacementCase{"LargerStretched", Larger, true, false, QSize(16000, 12000), QRect(0, 0, 19200, 12000), Larger}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.Name); });

TEST(PicturePlacement, RandomOffsetsLieWithinTheFreeSpaceOfTheBox) {
    // The upright photo: shrunk to 8000 × 12000, so it may move across, never up or down.
    const PicturePlacement taller(Window, Taller);
    EXPECT_EQ(taller.RandomOffsetX(0.0), 0);
    EXPECT_EQ(taller.RandomOffsetX(0.9999999), 11200);
    EXPECT_EQ(taller.RandomOffsetY(0.9999999), 0);
    EXPECT_EQ(taller.Picture1(false, true, true, 11200, 0), QRect(11200, 0, 8000, 12000));
    // A smaller picture moves within all the room around it.
    const PicturePlacement smaller(Window, Smaller);
    EXPECT_EQ(smaller.RandomOffsetX(0.9999999), 13200);
    EXPECT_EQ(smaller.RandomOffsetY(0.9999999), 7500);
    EXPECT_EQ(smaller.Picture1(false, true, true, 100, 200), QRect(100, 200, 6000, 4500));
    // Full screen keeping proportions is always centred, whatever the position setting says.
    EXPECT_EQ(smaller.Picture1(true, true, true, 100, 200), QRect(1600, 0, 16000, 12000));
}

TEST(PicturePlacement, FitKeepsThePicturesShapeOnAnyScreen) {
    // A 4:3 photo on a 16:9 screen and a panorama on a 4K screen: never wider or taller than the
    // window, never off its shape by more than the rounding to whole twips.
    const struct {
        QSize Picture, Bounds;
    } cases[] = {{{60000, 45000}, {28800, 16200}}, {{300000, 20000}, {57600, 32400}}, {{1, 1}, {19200, 12000}},
                 {{19200, 12000}, {19200, 12000}}, {{700, 90000}, {19200, 12000}}};
    for (const auto& c : cases) {
        const QSize fit = PicturePlacement::Fit(c.Picture, c.Bounds);
        EXPECT_LE(fit.width(), c.Bounds.width());
        EXPECT_LE(fit.height(), c.Bounds.height());
        EXPECT_TRUE(fit.width() == c.Bounds.width() || fit.height() == c.Bounds.height());
        EXPECT_GE(fit.width(), 1);
        // Off only by the rounding of the shorter side to whole twips.
        const double tall = double(c.Picture.height()) / c.Picture.width();
        EXPECT_NEAR(fit.width() * tall, fit.height(), 0.5 * std::max(1.0, tall) + 0.5) << c.Picture.width() << "x" << c.Picture.height();
    }
}

}  // namespace
