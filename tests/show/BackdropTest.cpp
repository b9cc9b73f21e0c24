// The blurred backdrop on its own (cover, blur, darkening) and on the show window: a portrait
// picture on a wide window shows its blurred copy in the bars when chosen, black when not.
#include "show/Backdrop.h"
#include "show/MainForm.h"

#include "SlideDriving.h"
#include "FakeMediaPlayer.h"
#include "FolderShowFixture.h"
#include "ProgramShow.h"
#include "TestSupport.h"
#include "config/Settings.h"
#include "core/ProgramState.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

int Level(int value) { return value * Backdrop::BrightnessPercent / 100; }

TEST(Backdrop, CoversTheWindowWithThePicturesMiddle) {
    // A tall picture, red above, blue below, a green band across the middle third: covering a wide
    // window takes its middle, so the small cover is all green.
    QImage tall(300, 900, QImage::Format_RGB32);
    tall.fill(Qt::red);
    for (int y = 300; y < 600; ++y)
        for (int x = 0; x < 300; ++x) tall.setPixel(x, y, qRgb(0, 255, 0));
    for (int y = 600; y < 900; ++y)
        for (int x = 0; x < 300; ++x) tall.setPixel(x, y, qRgb(0, 0, 255));
    const QImage cover = Backdrop::Cover(tall, QSize(40, 20));
    ASSERT_EQ(cover.size(), QSize(40, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; x += 13) EXPECT_EQ(cover.pixel(x, y), qRgb(0, 255, 0)) << x << "," << y;
    // A picture smaller than the cover is enlarged to it.
    QImage tiny(2, 2, QImage::Format_ARGB32);
    tiny.fill(QColor(10, 20, 30));
    const QImage grown = Backdrop::Cover(tiny, QSize(40, 20));
    EXPECT_EQ(grown.size(), QSize(40, 20));
    EXPECT_EQ(grown.pixel(20, 10), qRgb(10, 20, 30));
}

TEST(Backdrop, BlurSpreadsEdgesKeepsFlatColourAndDarkens) {
    // Left half white, right half black: the blur makes a ramp across the border, a flat area stays
    // its colour, and everything is darkened to the backdrop's brightness.
    QImage small(60, 10, QImage::Format_RGB32);
    small.fill(Qt::black);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x) small.setPixel(x, y, qRgb(200, 200, 200));
    Backdrop::BlurAndDarken(small, 3, 3);
    EXPECT_EQ(small.pixel(0, 5), qRgb(Level(200), Level(200), Level(200)));
    EXPECT_EQ(small.pixel(59, 5), qRgb(0, 0, 0));
    const int left = qRed(small.pixel(27, 5)), middle = qRed(small.pixel(30, 5)), right = qRed(small.pixel(33, 5));
    EXPECT_GT(left, middle);
    EXPECT_GT(middle, right);
    EXPECT_GT(right, 0);
    EXPECT_LT(left, Level(200));
    // The same in every row, and along columns alike.
    EXPECT_EQ(small.pixel(30, 0), small.pixel(30, 9));
}

TEST(Backdrop, WindowSizedAndEmptyForNothing) {
    QImage picture(100, 200, QImage::Format_RGB32);
    picture.fill(QColor(100, 200, 50));
    const QImage backdrop = Backdrop::Of(picture, QSize(640, 360));
    ASSERT_EQ(backdrop.size(), QSize(640, 360));
    EXPECT_EQ(backdrop.format(), QImage::Format_RGB32);
    EXPECT_EQ(backdrop.pixel(5, 5), qRgb(Level(100), Level(200), Level(50)));
    EXPECT_EQ(backdrop.pixel(600, 300), qRgb(Level(100), Level(200), Level(50)));
    // Under the picture's own box it is left black: the picture covers it.
    const QImage bars = Backdrop::Of(picture, QSize(640, 360), QRect(200, 0, 240, 360));
    EXPECT_EQ(bars.pixel(320, 180), qRgb(0, 0, 0));
    EXPECT_EQ(bars.pixel(199, 180), qRgb(Level(100), Level(200), Level(50)));
    EXPECT_EQ(bars.pixel(440, 180), qRgb(Level(100), Level(200), Level(50)));
    EXPECT_TRUE(Backdrop::Of(QImage(), QSize(640, 360)).isNull());
    EXPECT_TRUE(Backdrop::Of(picture, QSize()).isNull());
}

class BackdropShowTest : public FolderShowFixture {
protected:
    void SetUp() override {
        SetUpFolderShow(5);
        Brindlewick::Settings.DissolveDelay = 0;
        Brindlewick::Settings.FullScreen = 1;
        // An upright photo: its top half orange, its bottom half a deep blue.
        QImage portrait(300, 400, QImage::Format_RGB32);
        portrait.fill(QColor(240, 140, 20));
        for (int y = 200; y < 400; ++y)
            for (int x = 0; x < 300; ++x) portrait.setPixel(x, y, qRgb(20, 40, 200));
        ASSERT_TRUE(portrait.save(TempPath("pictures/portrait.png")));
    }
    MainForm& Open() {
        MakeForm(QuietServices()).Form_Load();
        Form->Timer1.stop();
        return *Form;
    }
};

TEST_F(BackdropShowTest, TheBarsShowTheBlurredPictureOrBlack) {
    for (const char* transition : {"Normal", "Random Blocks", "Slide Right To Center"}) {
        SCOPED_TRACE(transition);
        Brindlewick::Settings.DissolveType = QString::fromLatin1(transition);
        for (const qint16 backdrop : {0, 1}) {
            SCOPED_TRACE(backdrop);
            Brindlewick::Settings.Backdrop = backdrop;
            Brindlewick::Settings.FullScreen = QString::fromLatin1(transition).startsWith("Slide") ? 0 : 1;
            MainForm& form = Open();
            ShowNextSlide(form);
            const QRect box = form.Picture1->geometry();
            ASSERT_GT(box.left(), 20) << "the picture leaves bars on both sides";
            // In the left bar, high and low: the blurred copy's top is orange, its bottom blue, darkened.
            // Read from what the window shows: a window black around Picture1 keeps no picture of its own.
            const QImage window = form.grab().toImage();
            const QColor high = window.pixelColor(box.left() / 2, form.height() / 8);
            const QColor low = window.pixelColor(box.left() / 2, form.height() * 7 / 8);
            if (backdrop == 0) {
                EXPECT_EQ(high, QColor(Qt::black));
                EXPECT_EQ(low, QColor(Qt::black));
            } else {
                EXPECT_NEAR(high.red(), Level(240), 8);
                EXPECT_NEAR(high.green(), Level(140), 8);
                EXPECT_NEAR(high.blue(), Level(20), 8);
                EXPECT_NEAR(low.red(), Level(20), 8);
                EXPECT_NEAR(low.blue(), Level(200), 8);
                // Blurred: across the middle the colour changes gradually, not at one row.
                const QColor mid = window.pixelColor(box.left() / 2, form.height() / 2);
                EXPECT_GT(mid.red(), low.red() + 10);
                EXPECT_LT(mid.red(), high.red() - 10);
            }
            // The picture itself is drawn sharp over it.
            const QImage& shown = form.Picture1->isVisible() ? form.Picture1->Surface() : form.FormImage;
            const QPoint top = form.Picture1->isVisible() ? QPoint(box.width() / 2, 5) : box.center() - QPoint(0, box.height() / 2 - 5);
            EXPECT_EQ(shown.pixelColor(top), QColor(240, 140, 20));
            Form.reset();
        }
    }
}

TEST_F(BackdropShowTest, APictureThatFillsTheWindowHasNone) {
    Brindlewick::Settings.Backdrop = 1;
    Brindlewick::Settings.KeepProportions = 0;
    Brindlewick::Settings.DissolveType = QStringLiteral("Normal");
    MainForm& form = Open();
    ShowNextSlide(form);
    EXPECT_EQ(form.Picture1->geometry(), form.rect());
    EXPECT_TRUE(form.BackdropPicture.IsEmpty());
}

}  // namespace
