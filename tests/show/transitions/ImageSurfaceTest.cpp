// The drawing surface over a real widget (offscreen): what a step paints reaches the screen in one
// request of its changed rectangle, however many rectangles the step paints.
#include "show/transitions/ImageSurface.h"

#include "picture/Picture.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// A widget that shows its persistent picture and counts the repaints that reach it.
class CountingWidget : public QWidget {
public:
    QImage Pixels;
    QList<QRect> Repaints;

protected:
    void paintEvent(QPaintEvent* event) override {
        Repaints << event->rect();
        QPainter(this).drawImage(event->rect(), Pixels, event->rect());
    }
};

TEST(ImageSurface, AStepOfSeveralPaintsReachesTheScreenAsOneRequestOfTheirBoundingRectangle) {
    CountingWidget widget;
    widget.resize(200, 100);
    widget.Pixels = QImage(widget.size(), QImage::Format_RGB32);
    widget.Pixels.fill(Qt::black);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    ImageSurface surface(widget, widget.Pixels, 15, 15);
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    const Picture picture = Picture::FromImage(red, 15, 15);
    widget.Repaints.clear();
    // A slide's step: the band, and the black that follows under it.
    surface.PaintPicture(picture, QRect(150, 150, 300, 150), QRect(0, 0, 150, 150));
    surface.PaintPicture(picture, QRect(2400, 900, 300, 300), QRect(0, 0, 150, 150));
    EXPECT_TRUE(widget.Repaints.isEmpty()) << "a paint reached the screen before its step's refresh";
    surface.Refresh();
    ASSERT_EQ(widget.Repaints.size(), 1);
    EXPECT_EQ(widget.Repaints[0], QRect(10, 10, 10, 10) | QRect(160, 60, 20, 20));
    EXPECT_EQ(widget.Pixels.pixelColor(12, 12), QColor(Qt::red));
    EXPECT_EQ(widget.Pixels.pixelColor(170, 70), QColor(Qt::red));
    // Nothing painted since: nothing to bring.
    surface.Refresh();
    EXPECT_EQ(widget.Repaints.size(), 1);
}

QImage Noise(QSize size, QImage::Format format) {
    QImage image(size, format);
    std::mt19937 random(11);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const auto bits = std::uint32_t(random());
            image.setPixel(x, y, format == QImage::Format_RGB32 ? bits | 0xff000000u : qPremultiply(bits));
        }
    return image;
}

// A picture smaller than the surface, drawn in cells at the scale of the whole (a block
// transition's steps, in a shuffled order): the cells are enlarged straight into the surface,
// no scaled copy of the surface's size is kept, and together they are Qt's smooth scaling of the
// picture to the surface, byte for byte. A picture with an alpha channel is still drawn from one
// scaled copy, made the same way, and the copy goes when the transition ends.
TEST(ImageSurface, CellsOfASmallPictureAreItsSmoothEnlargementWithNoCopyOfTheSurfacesSize) {
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const bool opaque = format == QImage::Format_RGB32;
        CountingWidget widget;
        widget.resize(80, 60);
        widget.Pixels = QImage(widget.size(), QImage::Format_RGB32);
        widget.Pixels.fill(Qt::black);
        ImageSurface surface(widget, widget.Pixels, 15, 15);
        // 64 x 48 into 80 x 60: a cell of 16 x 12 pixels on the surface is 12.8 x 9.6 of the picture.
        const QImage small = Noise({64, 48}, format);
        const Picture picture = Picture::FromImage(small, 15, 15);
        std::vector<QPoint> cells;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) cells.emplace_back(x, y);
        std::shuffle(cells.begin(), cells.end(), std::mt19937(2));
        for (const QPoint cell : cells) {
            surface.PaintPicture(picture, QRect(cell.x() * 240, cell.y() * 180, 240, 180), QRect(cell.x() * 192, cell.y() * 144, 192, 144));
            EXPECT_EQ(surface.HoldsScaledCopy(), !opaque) << "after cell " << cell.x() << "," << cell.y();
        }
        QImage expected(widget.size(), QImage::Format_RGB32);
        expected.fill(Qt::black);
        QPainter(&expected).drawImage(0, 0, small.scaled(widget.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        EXPECT_EQ(widget.Pixels, expected) << (opaque ? "opaque" : "with alpha");
        surface.TransitionEnded();
        EXPECT_FALSE(surface.HoldsScaledCopy());
    }
}

}  // namespace
