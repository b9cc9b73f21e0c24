// A show inside another program's window, with a host the test controls.
#include "show/HostedShow.h"

#include "core/PlatformError.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A canvas that keeps what is put on it, as the X server's would show it.
struct FakeCanvas : HostCanvas {
    explicit FakeCanvas(QSize size) : Size(size) {}
    quint32 Id() const override { return 1; }
    void Resize(QSize size) override {
        Size = size;
        Resized.push_back(size);
        Picture = QImage();
    }
    void Put(const QImage& frame, const QRect& rectangle) override {
        EXPECT_EQ(frame.size(), Size);
        const QRect part = Picture.size() == frame.size() ? rectangle : frame.rect();
        if (Picture.size() != frame.size()) Picture = QImage(frame.size(), QImage::Format_RGB32);
        QPainter(&Picture).drawImage(part.topLeft(), frame, part);
        Puts.push_back(part);
    }
    const QImage& Shown() const override { return Picture; }

    QSize Size;
    QImage Picture;
    std::vector<QRect> Puts;
    std::vector<QSize> Resized;
};

struct FakeHost {
    bool There = true;
    bool Embeddable = true;
    bool Drawable = false;  // a canvas can be made in it
    QSize Size{320, 200};
    QWidget* EmbeddedShow = nullptr;
    FakeCanvas* Canvas = nullptr;
    HostedShow::Access Access() {
        return {[this] { return There; }, [this] { return Size; },
                [this](QSize size) -> std::unique_ptr<HostCanvas> {
                    if (!Drawable) return nullptr;
                    auto canvas = std::make_unique<FakeCanvas>(size);
                    Canvas = canvas.get();
                    return canvas;
                },
                [this](QWidget& show) {
                    if (Embeddable) EmbeddedShow = &show;
                    return Embeddable;
                }};
    }
};

// A show of one colour with a box of another, counting how often it is drawn.
struct ColourShow : QWidget {
    ColourShow() {
        Box = new QWidget(this);
        Box->setAutoFillBackground(true);
        QPalette palette = Box->palette();
        palette.setColor(QPalette::Window, Qt::red);
        Box->setPalette(palette);
        Box->setGeometry(10, 20, 30, 40);
    }
    void paintEvent(QPaintEvent*) override {
        ++Drawn;
        QPainter(this).fillRect(rect(), Qt::blue);
    }
    // What the canvas should show: the show as it is now.
    QImage Expected() const {
        QImage picture(size(), QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QPainter(&picture).fillRect(Box->geometry(), Qt::red);
        return picture;
    }
    // A change made in answer to an event, as every change of a running show is.
    template <typename Change>
    static void OnAnEvent(Change change) {
        QTimer::singleShot(0, change);
        QCoreApplication::processEvents();
    }
    QWidget* Box;
    int Drawn = 0;
};

TEST(HostedShowTest, TheShowTakesTheHostsSizeAndFollowsIt) {
    FakeHost host;
    QWidget show;
    int gone = 0;
    HostedShow hosted(show, host.Access(), [&] { ++gone; });
    hosted.Follow();
    EXPECT_EQ(host.EmbeddedShow, &show);
    EXPECT_EQ(show.size(), QSize(320, 200));
    EXPECT_TRUE(hosted.HostTimer.isActive());
    EXPECT_EQ(hosted.HostTimer.interval(), 500);
    host.Size = QSize(640, 480);
    hosted.Check();
    EXPECT_EQ(show.size(), QSize(640, 480));
    host.Size = QSize();  // a host without a size yet keeps the show as it is
    hosted.Check();
    EXPECT_EQ(show.size(), QSize(640, 480));
    EXPECT_EQ(gone, 0);
    host.There = false;
    hosted.Check();
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(show.size(), QSize(640, 480));
}

TEST(HostedShowTest, AnEmptyHostStillGivesTheShowAPixel) {
    FakeHost host;
    host.Size = QSize(0, 0);
    QWidget show;
    HostedShow hosted(show, host.Access(), [] {});
    hosted.Follow();
    EXPECT_EQ(show.size(), QSize(1, 1));
}

TEST(HostedShowTest, AWindowThatCannotBeShownInIsAFailureAndNotFollowed) {
    FakeHost host;
    host.Embeddable = false;
    QWidget show;
    HostedShow hosted(show, host.Access(), [] {});
    EXPECT_THROW(hosted.Follow(), PlatformError);
    EXPECT_FALSE(hosted.HostTimer.isActive());
}

TEST(HostedShowTest, TheShowIsDrawnIntoACanvasInTheHostAndNeverBecomesAWindow) {
    FakeHost host;
    host.Drawable = true;
    ColourShow show;
    HostedShow hosted(show, host.Access(), [] {});
    hosted.Follow();
    ASSERT_NE(host.Canvas, nullptr);
    EXPECT_EQ(host.EmbeddedShow, nullptr);
    EXPECT_EQ(host.Canvas->Size, QSize(320, 200));
    EXPECT_FALSE(show.isVisible());
    EXPECT_EQ(show.windowHandle(), nullptr);
    EXPECT_TRUE(hosted.FrameTimer.isActive());
    EXPECT_EQ(hosted.FrameTimer.interval(), 40);
    EXPECT_TRUE(hosted.HostTimer.isActive());
    hosted.FrameTimer.stop();  // the test makes the frames

    hosted.Frame();
    ASSERT_EQ(host.Canvas->Puts.size(), 1u);
    EXPECT_EQ(host.Canvas->Puts[0], QRect(0, 0, 320, 200));
    EXPECT_EQ(host.Canvas->Shown(), show.Expected());

    // The box moves: only the rectangle around where it was and where it is goes to the canvas.
    ColourShow::OnAnEvent([&] { show.Box->move(100, 50); });
    hosted.Frame();
    ASSERT_EQ(host.Canvas->Puts.size(), 2u);
    EXPECT_EQ(host.Canvas->Puts[1], QRect(10, 20, 120, 70));
    EXPECT_EQ(host.Canvas->Shown(), show.Expected());

    // Nothing happened: the show is not drawn again, until a second has passed.
    const int drawn = show.Drawn;
    for (int frame = 1; frame < 25; ++frame) hosted.Frame();
    EXPECT_EQ(show.Drawn, drawn);
    hosted.Frame();
    EXPECT_EQ(show.Drawn, drawn + 1);
    EXPECT_EQ(host.Canvas->Puts.size(), 2u) << "a picture standing still was put again";

    // An event that changes nothing draws the show again, and puts nothing.
    ColourShow::OnAnEvent([] {});
    hosted.Frame();
    EXPECT_EQ(show.Drawn, drawn + 2);
    EXPECT_EQ(host.Canvas->Puts.size(), 2u);
}

TEST(HostedShowTest, TheCanvasFollowsTheHostsSizeAndTheNextFrameFillsIt) {
    FakeHost host;
    host.Drawable = true;
    ColourShow show;
    int gone = 0;
    HostedShow hosted(show, host.Access(), [&] { ++gone; });
    hosted.Follow();
    hosted.FrameTimer.stop();  // the test makes the frames
    hosted.Frame();
    host.Size = QSize(640, 480);
    hosted.Check();
    EXPECT_EQ(show.size(), QSize(640, 480));
    ASSERT_EQ(host.Canvas->Resized, std::vector<QSize>{QSize(640, 480)});
    hosted.Frame();
    ASSERT_EQ(host.Canvas->Puts.size(), 2u);
    EXPECT_EQ(host.Canvas->Puts[1], QRect(0, 0, 640, 480));
    EXPECT_EQ(host.Canvas->Shown(), show.Expected());
    // The host goes: the show ends and is not drawn any more.
    host.There = false;
    hosted.Check();
    EXPECT_EQ(gone, 1);
    hosted.FrameTimer.start();
    hosted.Stop();
    EXPECT_FALSE(hosted.FrameTimer.isActive());
    EXPECT_FALSE(hosted.HostTimer.isActive());
}

TEST(HostedShowTest, WithoutACanvasTheShowWindowItselfGoesIntoTheHost) {
    FakeHost host;
    ColourShow show;
    HostedShow hosted(show, host.Access(), [] {});
    hosted.Follow();
    EXPECT_EQ(host.Canvas, nullptr);
    EXPECT_EQ(host.EmbeddedShow, &show);
    EXPECT_FALSE(hosted.FrameTimer.isActive());
    EXPECT_TRUE(hosted.HostTimer.isActive());
}

TEST(HostedShowTest, TheChangedPartIsTheRectangleAroundEveryDifference) {
    QImage before(40, 30, QImage::Format_RGB32);
    before.fill(Qt::black);
    struct Case {
        const char* what;
        std::vector<QPoint> changed;
        QRect expected;
    };
    const Case cases[] = {
        {"the same", {}, QRect()},
        {"one pixel", {{5, 7}}, QRect(5, 7, 1, 1)},
        {"the corners", {{0, 0}, {39, 29}}, QRect(0, 0, 40, 30)},
        {"two apart", {{30, 2}, {4, 20}}, QRect(4, 2, 27, 19)},
    };
    for (const Case& c : cases) {
        QImage now = before.copy();
        for (const QPoint& p : c.changed) now.setPixel(p, qRgb(1, 2, 3));
        EXPECT_EQ(HostedShow::ChangedPart(now, before), c.expected) << c.what;
    }
    EXPECT_EQ(HostedShow::ChangedPart(QImage(20, 10, QImage::Format_RGB32), before), QRect(0, 0, 20, 10))
        << "a picture of another size";
}

}  // namespace
