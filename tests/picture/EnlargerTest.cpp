// The enlarger that draws a picture smaller than its box straight into the box, driven directly:
// its bytes against QImage's smooth scaling, and any rectangles of the output against the whole.
#include "picture/Enlarger.h"

#include <QImage>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Noise in every byte, so that a pixel taken from the wrong place or weighed wrongly shows.
QImage Noise(int width, int height, QImage::Format format = QImage::Format_RGB32, unsigned seed = 7) {
    QImage image(width, height, format);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const auto bits = std::uint32_t(random());
            if (format == QImage::Format_ARGB32_Premultiplied)
                line[x] = qPremultiply(bits);
            else
                line[x] = bits | 0xff000000u;
        }
    }
    return image;
}

QImage Enlarged(const QImage& source, QSize size) {
    QImage out(size, source.format());
    out.fill(Qt::magenta);
    Enlarger(source.constBits(), source.bytesPerLine(), source.width(), source.height(), size.width(), size.height())
        .Draw(0, 0, size.width(), size.height(), out.bits(), out.bytesPerLine());
    return out;
}

// The first pixel where two pictures of one size differ, as text; empty when they are the same.
std::string FirstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a.pixel(x, y)) + " against " +
                       std::to_string(b.pixel(x, y));
    return {};
}

// A guard that puts the choice of steps back as it was.
struct Steps {
    explicit Steps(bool wide) : Before(Enlarger::UseWideSteps(wide)) {}
    ~Steps() { Enlarger::UseWideSteps(Before); }
    bool Before;
};

struct SizeCase {
    const char* What;
    QSize Source, Output;
};

const SizeCase Sizes[] = {
    {"the wood photo's proportions, smaller", {64, 48}, {72, 54}},
    {"an upright photo's proportions, smaller", {96, 128}, {101, 135}},
    {"odd sizes", {7, 5}, {23, 19}},
    {"as wide as the source", {37, 21}, {37, 50}},
    {"as high as the source", {33, 17}, {80, 17}},
    {"the source's own size", {20, 10}, {20, 10}},
    {"one pixel more each way", {13, 9}, {14, 10}},
    {"many times over", {3, 2}, {301, 7}},
    {"one pixel", {1, 1}, {5, 3}},
    {"one column", {1, 6}, {4, 17}},
    {"one row", {6, 1}, {17, 4}},
    {"wide enough for whole 256-bit steps and a tail", {45, 12}, {67, 29}},
};

TEST(Enlarger, GivesTheBytesOfTheToolkitsSmoothScaling) {
    for (const bool wide : {false, true}) {
        const Steps steps(wide);
        for (const SizeCase& c : Sizes) {
            for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
                const QImage source = Noise(c.Source.width(), c.Source.height(), format);
                const QImage expected = source.scaled(c.Output, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                ASSERT_EQ(expected.format(), format) << c.What;
                EXPECT_EQ(FirstDifference(Enlarged(source, c.Output), expected), "")
                    << c.What << (wide ? ", 256-bit steps" : ", 128-bit steps") << (format == QImage::Format_RGB32 ? "" : ", with alpha");
            }
        }
    }
}

// Two pixels across four: the outer output pixels lie beyond the source pixels' centres and take
// them as they are; the inner ones lie a quarter and three quarters of the way between.
TEST(Enlarger, BlendsTheTwoSourcePixelsAroundEachOutputPixelsCentre) {
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(0, 200, 40));
    source.setPixel(1, 0, qRgb(255, 100, 40));
    const QImage out = Enlarged(source, {4, 3});
    const QRgb expected[] = {qRgb(0, 200, 40), qRgb(63, 175, 40), qRgb(191, 125, 40), qRgb(255, 100, 40)};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(out.pixel(x, y), expected[x]) << x << "," << y;
}

// A block transition draws its cells one at a time, in any order and of any size: together they
// are the whole enlargement to the byte, and each writes its own rectangle and nothing else.
TEST(Enlarger, RectanglesDrawnOneByOneMakeTheWhole) {
    const QImage source = Noise(29, 23);
    const QSize size(61, 47);
    const QImage whole = Enlarged(source, size);
    const Enlarger enlarger(source.constBits(), source.bytesPerLine(), source.width(), source.height(), size.width(), size.height());
    for (const bool wide : {false, true}) {
        const Steps steps(wide);
        for (const QSize cell : {QSize(1, 1), QSize(7, 5), QSize(10, 47), QSize(61, 1), QSize(9, 13)}) {
            QImage tiled(size, QImage::Format_RGB32);
            tiled.fill(Qt::magenta);
            // Bottom-right first, so that no cell leans on one drawn before it.
            for (int y = (size.height() - 1) / cell.height() * cell.height(); y >= 0; y -= cell.height())
                for (int x = (size.width() - 1) / cell.width() * cell.width(); x >= 0; x -= cell.width())
                    enlarger.Draw(x, y, cell.width(), cell.height(), tiled.scanLine(y) + x * 4, tiled.bytesPerLine());
            EXPECT_EQ(FirstDifference(tiled, whole), "") << cell.width() << " x " << cell.height() << (wide ? ", 256-bit" : "");
        }
        // One cell alone, into a picture of its own size: its pixels and no others.
        QImage cell(QSize(12, 9), QImage::Format_RGB32);
        enlarger.Draw(40, 35, 12, 9, cell.bits(), cell.bytesPerLine());
        EXPECT_EQ(FirstDifference(cell, whole.copy(40, 35, 12, 9)), "") << (wide ? "256-bit" : "128-bit");
    }
}

// Rectangles that reach past the output are cut to it: nothing is written beyond the last row and
// column, and an empty one writes nothing.
TEST(Enlarger, ARectanglePastTheOutputIsCutToIt) {
    const QImage source = Noise(10, 8);
    const QSize size(25, 19);
    const QImage whole = Enlarged(source, size);
    const Enlarger enlarger(source.constBits(), source.bytesPerLine(), source.width(), source.height(), size.width(), size.height());
    QImage out(size + QSize(6, 4), QImage::Format_RGB32);
    out.fill(Qt::magenta);
    // From (-3, -2), 20 × 30: the pixel of output (0, 0) goes 3 across and 2 down from the start.
    enlarger.Draw(-3, -2, 20, 30, out.scanLine(0), out.bytesPerLine());
    enlarger.Draw(17, 15, 50, 50, out.scanLine(15 + 2) + (17 + 3) * 4, out.bytesPerLine());
    enlarger.Draw(5, 5, 0, 4, out.bits(), out.bytesPerLine());
    enlarger.Draw(30, 5, 4, 4, out.bits(), out.bytesPerLine());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const int ox = x - 3, oy = y - 2;
            const bool first = ox >= 0 && ox < 17 && oy >= 0 && oy < 19;
            const bool second = ox >= 17 && ox < 25 && oy >= 15 && oy < 19;
            const QRgb expected = first || second ? whole.pixel(ox, oy) : QColor(Qt::magenta).rgb();
            ASSERT_EQ(out.pixel(x, y), expected) << x << "," << y;
        }
}

// The source's rows may lie further apart than its width (a picture cut from a larger one).
TEST(Enlarger, ReadsASourceWhoseRowsArePadded) {
    const QImage large = Noise(40, 30);
    const QImage part(large.constBits() + 5 * large.bytesPerLine() + 3 * 4, 17, 11, large.bytesPerLine(), QImage::Format_RGB32);
    EXPECT_EQ(FirstDifference(Enlarged(part, {40, 26}), part.copy().scaled(40, 26, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
              "");
}

TEST(Enlarger, EnlargesOnlyWhereNoSideShrinks) {
    EXPECT_TRUE(Enlarger::Enlarges(10, 10, 10, 10));
    EXPECT_TRUE(Enlarger::Enlarges(10, 10, 11, 10));
    EXPECT_FALSE(Enlarger::Enlarges(10, 10, 9, 20));
    EXPECT_FALSE(Enlarger::Enlarges(10, 10, 20, 9));
    EXPECT_FALSE(Enlarger::Enlarges(0, 10, 20, 20));
}

}  // namespace
