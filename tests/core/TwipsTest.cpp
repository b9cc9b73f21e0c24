// The one conversion between twips and pixels: to the nearest whole unit, halves away from zero,
// for lengths, boxes and the screen's own twips per pixel alike.
#include "core/Twips.h"

#include <gtest/gtest.h>

namespace {

TEST(TwipScale, EveryConversionRoundsToTheNearestWithHalvesAwayFromZero) {
    struct Case {
        const char* Name;
        double Value, Expected;
    };
    // Halves to even would give 22, 2, -2 and 0 for the halves here.
    const Case nearest[] = {{"22.5", 22.5, 23}, {"2.5", 2.5, 3}, {"-2.5", -2.5, -3}, {"0.5", 0.5, 1},
                            {"14.49", 14.49, 14}, {"15", 15, 15},  {"-0.49", -0.49, 0}};
    for (const Case& c : nearest) EXPECT_EQ(TwipScale::Nearest(c.Value), c.Expected) << c.Name;

    const TwipScale scale{15, 15};
    EXPECT_EQ(scale.PixelsX(22.5), 2);  // 1.5 pixels
    EXPECT_EQ(scale.PixelsY(37.5), 3);  // 2.5 pixels
    EXPECT_EQ(scale.Pixels(QSize(7, 8)), QSize(0, 1));
    EXPECT_EQ(scale.BoxPixels(QSize(7, 7)), QSize(1, 1));  // a box is never empty
    EXPECT_EQ((TwipScale{7.5, 7.5}.Twips(QSize(3, 5))), QSize(23, 38));  // 22.5 and 37.5 twips
}

TEST(TwipScale, AScreensTwipsPerPixelAreMadeWholeByTheSameRule) {
    struct Case {
        double Dpi;
        double X;
    };
    // 1440 / DPI: 96 → 15, 120 → 12, 144 → 10, 192 → 7.5 → 8, 64 → 22.5 → 23 (not 22), 110 → 13.09 → 13.
    const Case cases[] = {{96, 15}, {120, 12}, {144, 10}, {192, 8}, {64, 23}, {110, 13}};
    for (const Case& c : cases) {
        const TwipScale scale = TwipScale::Whole(1440 / c.Dpi, 1440 / (c.Dpi * 2));
        EXPECT_EQ(scale.X, c.X) << c.Dpi << " DPI";
        EXPECT_EQ(scale.Y, TwipScale::Nearest(720 / c.Dpi)) << c.Dpi * 2 << " DPI down";
    }
}

}  // namespace
