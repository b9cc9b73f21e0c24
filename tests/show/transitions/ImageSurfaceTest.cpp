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

}  // namespace
