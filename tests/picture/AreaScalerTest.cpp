// The area scaler that brings decoded rows down to the size drawn, driven directly.
#include "picture/AreaScaler.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QImage ScaledByArea(const QImage& source, int width, int height) {
    QImage out(width, height, QImage::Format_RGB32);
    out.fill(Qt::magenta);
    AreaScaler scaler(source.width(), source.height(), width, height, out.bits(), out.bytesPerLine());
    for (int y = 0; y < source.height(); ++y) scaler.AddRow(source.constScanLine(y));
    return out;
}

QImage Row(std::initializer_list<int> greys) {
    QImage image(int(greys.size()), 1, QImage::Format_RGB32);
    int x = 0;
    for (int grey : greys) image.setPixel(x++, 0, qRgb(grey, grey / 2, 255 - grey));
    return image;
}

TEST(AreaScaler, EachOutputPixelIsTheMeanOfTheAreaItCovers) {
    struct Case {
        const char* What;
        QImage Source;
        int Width;
        std::vector<int> Expected;  // red of each output pixel
    };
    const std::vector<Case> cases = {
        {"halved", Row({0, 100, 200, 250}), 2, {50, 225}},
        // Three into two: the middle pixel is shared half and half, each output pixel covers 1.5.
        {"three into two", Row({0, 0, 255}), 2, {0, 170}},
        {"three into two, the other way", Row({255, 0, 0}), 2, {170, 0}},
        {"three into two, the shared pixel", Row({0, 255, 0}), 2, {85, 85}},
        {"all into one", Row({10, 20, 30, 40, 50, 60, 70}), 1, {40}},
        {"kept size", Row({3, 250, 17}), 3, {3, 250, 17}},
    };
    for (const Case& c : cases) {
        const QImage out = ScaledByArea(c.Source, c.Width, 1);
        ASSERT_EQ(out.width(), int(c.Expected.size())) << c.What;
        for (int x = 0; x < out.width(); ++x) {
            EXPECT_EQ(qRed(out.pixel(x, 0)), c.Expected[std::size_t(x)]) << c.What << " at " << x;
            EXPECT_EQ(qAlpha(out.pixel(x, 0)), 255) << c.What << " at " << x;
        }
        // The same along the other side: the picture turned a quarter scales to the same turned.
        const QImage turned = c.Source.transformed(QTransform().rotate(90));
        const QImage down = ScaledByArea(turned, 1, c.Width);
        for (int y = 0; y < down.height(); ++y)
            EXPECT_EQ(down.pixel(0, y), out.pixel(y, 0)) << c.What << ", down, at " << y;
    }
}

TEST(AreaScaler, OutputRowsAreWrittenOnceTheirLastSourceRowIsIn) {
    QImage source(8, 6, QImage::Format_RGB32);
    source.fill(qRgb(90, 160, 230));
    QImage out(4, 4, QImage::Format_RGB32);
    out.fill(Qt::black);
    AreaScaler scaler(8, 6, 4, 4, out.bits(), out.bytesPerLine());
    // Six rows into four: output row 0 is source rows 0 and half of 1.
    scaler.AddRow(source.constScanLine(0));
    EXPECT_EQ(out.pixel(0, 0), qRgb(0, 0, 0));
    scaler.AddRow(source.constScanLine(1));
    EXPECT_EQ(out.pixel(3, 0), qRgb(90, 160, 230));
    EXPECT_EQ(out.pixel(0, 1), qRgb(0, 0, 0));
    for (int y = 2; y < 6; ++y) scaler.AddRow(source.constScanLine(y));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(out.pixel(x, y), qRgb(90, 160, 230)) << x << "," << y;
    // A decoder that hands over more rows than the picture has writes nothing more.
    QImage extra(8, 1, QImage::Format_RGB32);
    extra.fill(Qt::white);
    scaler.AddRow(extra.constScanLine(0));
    EXPECT_EQ(scaler.RowsAdded(), 6);
    EXPECT_EQ(out.pixel(3, 3), qRgb(90, 160, 230));
}

TEST(AreaScaler, PhotoSizesLookAsQtScalesThem) {
    // Noise over gradients, scaled by the ratios the show meets (a 1/2 decode into a box, a
    // screen-wide one into a preview) against Qt's smooth scale of the same picture.
    QImage source(1003, 701, QImage::Format_RGB32);
    std::srand(3);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb((x / 4 + std::rand() % 32) & 255, (y / 3 + std::rand() % 32) & 255, (x ^ y) & 255));
    for (const QSize size : {QSize(1003, 500), QSize(720, 540), QSize(640, 701), QSize(152, 114), QSize(3, 2)}) {
        const QImage ours = ScaledByArea(source, size.width(), size.height());
        const QImage qt = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double difference = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                difference += std::abs(qRed(ours.pixel(x, y)) - qRed(qt.pixel(x, y)));
                difference += std::abs(qBlue(ours.pixel(x, y)) - qBlue(qt.pixel(x, y)));
                ASSERT_EQ(qAlpha(ours.pixel(x, y)), 255);
            }
        EXPECT_LT(difference / (2.0 * size.width() * size.height()), 2.0) << size.width() << "x" << size.height();
    }
}

TEST(AreaScaler, ReducedFiveHundredfoldOrMoreTheLastPixelsStayInside) {
    // Reduced 512 times or more, the last source pixels round to nothing at the far end of the
    // output: they must neither land past its last pixel (a stray write the sanitized build sees
    // even where it misses the picture) nor write its last row again.
    QImage source(1100, 1100, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) source.setPixel(x, y, qRgb(x * 255 / 1099, y * 255 / 1099, 200));
    for (const QSize size : {QSize(1, 1), QSize(2, 1), QSize(1, 2)}) {
        // Room for one more row and column, which must stay as they were.
        QImage out(size.width() + 1, size.height() + 1, QImage::Format_RGB32);
        out.fill(Qt::magenta);
        AreaScaler scaler(source.width(), source.height(), size.width(), size.height(), out.bits(), out.bytesPerLine());
        for (int y = 0; y < source.height(); ++y) scaler.AddRow(source.constScanLine(y));
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const QRgb pixel = out.pixel(x, y);
                if (x == size.width() || y == size.height()) {
                    EXPECT_EQ(pixel, QColor(Qt::magenta).rgb()) << size.width() << "x" << size.height() << " at " << x << "," << y;
                    continue;
                }
                // The mean of a gradient over each output pixel's share of the source.
                const double red = 127.5 + (x - (size.width() - 1) / 2.0) * 255.0 / size.width();
                const double green = 127.5 + (y - (size.height() - 1) / 2.0) * 255.0 / size.height();
                EXPECT_NEAR(qRed(pixel), red, 2) << size.width() << "x" << size.height() << " at " << x << "," << y;
                EXPECT_NEAR(qGreen(pixel), green, 2) << size.width() << "x" << size.height() << " at " << x << "," << y;
                EXPECT_EQ(qBlue(pixel), 200);
            }
    }
}

TEST(AreaScaler, WideAndNarrowStepsGiveTheSameBytes) {
    // Where the processor has AVX2 the sums go 256 bits a step; the odd last pixel of a row, and
    // every pixel elsewhere, go 128 bits a step. Both must make the same picture.
    QImage source(1003, 701, QImage::Format_RGB32);
    std::srand(11);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) source.setPixel(x, y, qRgb(std::rand() & 255, std::rand() & 255, std::rand() & 255));
    for (const QSize size : {QSize(720, 540), QSize(641, 333), QSize(1003, 700), QSize(1, 701), QSize(3, 2)}) {
        const bool before = AreaScaler::UseWideSteps(false);
        const QImage narrow = ScaledByArea(source, size.width(), size.height());
        AreaScaler::UseWideSteps(true);
        const QImage wide = ScaledByArea(source, size.width(), size.height());
        AreaScaler::UseWideSteps(before);
        EXPECT_EQ(wide, narrow) << size.width() << "x" << size.height();
    }
}

TEST(AreaScaler, EightPixelStepsGiveTheSameBytesForEveryTapCountAndRowEnd) {
    // The 256-bit steps work out eight output pixels at a time, with loops of their own for two and
    // four source pixels an output pixel and one for any other even count; a row whose width is no
    // multiple of eight ends in a group only partly written. Bytes of 0 and 255 alone make the
    // largest and smallest sums, where a sum taken as signed 16 bits would go wrong.
    struct Case {
        int SourceWidth, Width;
        const char* Taps;  // source pixels each output pixel reads, as the scaler rounds them
    };
    const std::vector<Case> cases = {
        {1000, 500, "2, halved, 4 pixels in the last group"},
        {1003, 1003, "2, kept size, 3 in the last group"},
        {1007, 720, "4, no partial group"},
        {1007, 725, "4, 5 in the last group"},
        {4032, 2880, "4, a camera photo's width at 3840 x 2160"},
        {1003, 250, "6, 2 in the last group"},
        {1003, 333, "6, 5 in the last group"},
        {1003, 130, "10, 2 in the last group"},
        {20, 7, "4, a row of fewer than eight"},
        {20, 9, "4, one past a group"},
    };
    for (const bool extremes : {false, true}) {
        std::srand(extremes ? 23 : 17);
        for (const Case& c : cases) {
            QImage source(c.SourceWidth, 37, QImage::Format_RGB32);
            for (int y = 0; y < source.height(); ++y) {
                auto* line = reinterpret_cast<std::uint8_t*>(source.scanLine(y));
                for (int i = 0; i < source.width() * 4; ++i) line[i] = std::uint8_t(extremes ? (std::rand() & 1) * 255 : std::rand() & 255);
            }
            for (const int height : {17, 37}) {
                const bool before = AreaScaler::UseWideSteps(false);
                const QImage narrow = ScaledByArea(source, c.Width, height);
                AreaScaler::UseWideSteps(true);
                const QImage wide = ScaledByArea(source, c.Width, height);
                AreaScaler::UseWideSteps(before);
                EXPECT_EQ(wide, narrow) << c.SourceWidth << " to " << c.Width << " x " << height << ", taps " << c.Taps
                                        << (extremes ? ", bytes 0 and 255" : "");
            }
        }
    }
    // A source all 255 stays all 255 (the largest sums) in both steps.
    QImage white(1007, 9, QImage::Format_RGB32);
    white.fill(0xFFFFFFFFu);
    QImage expected(725, 5, QImage::Format_RGB32);
    expected.fill(0xFFFFFFFFu);
    EXPECT_EQ(ScaledByArea(white, 725, 5), expected);
}

}  // namespace
