// The new picture comes in over the previous one, on the real show window (offscreen): a transition
// stopped half-way leaves the previous slide's pixels wherever it has drawn nothing yet.
#include "show/MainForm.h"

#include "SlideDriving.h"
#include "FakeMediaPlayer.h"
#include "FolderShowFixture.h"
#include "ProgramShow.h"
#include "WholeListing.h"
#include "TestSupport.h"
#include "core/ProgramState.h"
#include "config/Settings.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>

namespace {

// Ends a transition after a number of steps, as if the show had been stopped there: it starts
// exiting, and the transition draws no further step.
class StoppingSurface : public DrawingSurface {
public:
    StoppingSurface(std::unique_ptr<DrawingSurface> inner, int steps, qint16& exiting)
        : Inner(std::move(inner)), StepsLeft(steps), Exiting(exiting) {}
    void PaintPicture(const Picture& picture, const QRect& destination, const QRect& source) override {
        Inner->PaintPicture(picture, destination, source);
        Painted.append(QRect(destination.x() / 15, destination.y() / 15, destination.width() / 15 + 1,
                             destination.height() / 15 + 1));
    }
    void Refresh() override {
        Inner->Refresh();
        if (--StepsLeft == 0) Exiting = -1;
    }
    void SetVisible(bool visible) override { Inner->SetVisible(visible); }
    int WidthTwips() const override { return Inner->WidthTwips(); }
    int HeightTwips() const override { return Inner->HeightTwips(); }

    std::unique_ptr<DrawingSurface> Inner;
    int StepsLeft;
    qint16& Exiting;
    QList<QRect> Painted;  // in the surface's pixels
};

const QColor Green(0, 255, 0);

class PreviousPictureTest : public FolderShowFixture {
protected:
    void SetUp() override {
        SetUpFolderShow(5);
        Brindlewick::Settings.DissolveDelay = 0;
        Brindlewick::Settings.Blocks = 10;
    }

    // The first slide (a.bmp) a picture whose every pixel tells where it is, never black; the
    // second (b.bmp) plain green.
    void Pictures(QSize first, QSize second) {
        QImage a(first, QImage::Format_RGB32);
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) a.setPixel(x, y, qRgb(x % 200 + 20, y % 200 + 20, 200));
        ASSERT_TRUE(a.save(TempPath("pictures/a.bmp")));
        QImage b(second, QImage::Format_RGB32);
        b.fill(Green);
        ASSERT_TRUE(b.save(TempPath("pictures/b.bmp")));
    }

    MainForm& Open() {
        MakeForm(QuietServices()).Form_Load();
        EXPECT_TRUE(TakeWholeListing(*Form->Pictures));
        return *Form;
    }

    // Shows a.bmp with a plain cut, then b.bmp with the transition name stopped after steps steps
    // of the surface it draws on; gives the screen before and after, and what the transition drew.
    struct Run {
        QImage Before, After;
        QList<QRect> Painted;
        QRect Box;  // Picture1 during the second slide
    };
    Run HalfWay(const QString& name, int steps, bool slide) {
        MainForm& form = Open();
        Run run;
        ShowNextSlide(form);
        run.Before = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        Brindlewick::Settings.DissolveType = name;
        std::unique_ptr<DrawingSurface>& drawn = slide ? form.FormSurface : form.Picture1Surface;
        auto stopping = std::make_unique<StoppingSurface>(std::move(drawn), steps, form.Exiting);
        StoppingSurface* surface = stopping.get();
        drawn = std::move(stopping);
        ShowNextSlide(form);
        EXPECT_EQ(surface->StepsLeft, 0) << name.toStdString() << ": not stopped there";
        run.After = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        run.Painted = surface->Painted;
        run.Box = form.Picture1->geometry();
        return run;
    }

};

const char* const BlocksAndCurtains[] = {"Random Blocks",    "Top To Bottom",     "Bottom To Top",
                                         "Top/Bottom To Center", "Random Horizontal", "Left To Right",
                                         "Right To Left",    "Left/Right To Center", "Random Vertical"};

// Half of the cells or strips drawn: every pixel of Picture1 that no step has touched still shows
// the previous screen, and the window around Picture1 is black. Stretched, Picture1 covers the
// screen at both slides; at natural size the new picture is wider, lower and elsewhere than the old
// one, so the undrawn cells show both the old picture and the black around it.
TEST_F(PreviousPictureTest, UndrawnCellsShowThePreviousScreen) {
    for (const bool stretched : {true, false}) {
        Brindlewick::Settings.FullScreen = stretched ? 1 : 0;
        Brindlewick::Settings.KeepProportions = 0;  // stretched to the window
        Pictures(QSize(400, 300), QSize(600, 200));
        for (const char* name : BlocksAndCurtains) {
            Brindlewick::Settings.DissolveType = QStringLiteral("Normal");
            const bool blocks = QLatin1String(name) == QLatin1String("Random Blocks");
            const Run run = HalfWay(QLatin1String(name), blocks ? 50 : 5, false);
            const std::string what = std::string(name) + (stretched ? ", stretched" : ", natural size");
            ASSERT_EQ(run.Before.size(), run.After.size()) << what;
            if (stretched) {
                EXPECT_EQ(run.Box, QRect(QPoint(0, 0), run.After.size())) << what;
            } else {
                EXPECT_EQ(run.Box.size(), QSize(600, 200)) << what;
            }
            qint64 untouched = 0, keptPicture = 0, keptBlack = 0, green = 0, wrong = 0, outside = 0;
            for (int y = 0; y < run.After.height(); ++y) {
                for (int x = 0; x < run.After.width(); ++x) {
                    const QPoint p(x, y);
                    const QColor after = run.After.pixelColor(p), before = run.Before.pixelColor(p);
                    if (!run.Box.contains(p)) {
                        outside += after != QColor(Qt::black);
                        continue;
                    }
                    bool touched = false;
                    for (const QRect& cell : run.Painted) touched = touched || cell.adjusted(-2, -2, 2, 2).contains(p - run.Box.topLeft());
                    if (after == Green) ++green;
                    if (touched) continue;
                    ++untouched;
                    if (after != before) {
                        ++wrong;
                        continue;
                    }
                    (before == QColor(Qt::black) ? keptBlack : keptPicture) += 1;
                }
            }
            const qint64 area = qint64(run.Box.width()) * run.Box.height();
            EXPECT_EQ(wrong, 0) << what << ": pixels not yet drawn that lost the previous screen";
            EXPECT_EQ(outside, 0) << what << ": pixels around Picture1 that are not black";
            EXPECT_GT(untouched, area / 4) << what;
            EXPECT_GT(green, area / 4) << what;
            EXPECT_GT(keptPicture, area / 10) << what << ": the previous picture is kept";
            // From both sides inward, the strips not yet drawn lie over the previous picture only.
            if (!stretched && QLatin1String(name) != QLatin1String("Left/Right To Center")) {
                EXPECT_GT(keptBlack, area / 20) << what << ": the black beside the previous picture is kept";
            }
        }
    }
}

// The plain cut brings an opaque picture in whole: its box holds nothing but the picture, the window
// around it is black. Through the clear half of a picture with transparency the previous screen
// shows, the previous picture where it was and the black around it.
class PlainCutTest : public PreviousPictureTest, public testing::WithParamInterface<bool> {};

TEST_P(PlainCutTest, ShowsThePreviousScreenOnlyThroughTransparency) {
    const bool transparent = GetParam();
    Brindlewick::Settings.FullScreen = 0;  // natural size: the box moves and changes size
    Pictures(QSize(400, 300), QSize(600, 200));
    if (transparent) {
        QImage b(600, 200, QImage::Format_ARGB32);
        b.fill(Green);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) b.setPixel(x, y, qRgba(0, 0, 0, 0));
        ASSERT_TRUE(QFile::remove(TempPath("pictures/b.bmp")));
        ASSERT_TRUE(b.save(TempPath("pictures/b.png")));
    }
    MainForm& form = Open();
    ShowNextSlide(form);
    const QImage before = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ShowNextSlide(form);
    const QImage after = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect box = form.Picture1->geometry();
    ASSERT_EQ(box.size(), QSize(600, 200));
    qint64 wrong = 0, outside = 0, keptPicture = 0, keptBlack = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            const QPoint p(x, y);
            const QColor now = after.pixelColor(p), then = before.pixelColor(p);
            if (!box.contains(p)) {
                outside += now != QColor(Qt::black);
            } else if (transparent && x - box.left() < 300) {
                wrong += now != then;
                (then == QColor(Qt::black) ? keptBlack : keptPicture) += now == then;
            } else {
                wrong += now != Green;
            }
        }
    }
    EXPECT_EQ(outside, 0) << "pixels around Picture1 that are not black";
    EXPECT_EQ(wrong, 0) << "pixels of the box that show neither the picture nor what it lies over";
    if (transparent) {
        EXPECT_GT(keptPicture, 300 * 100) << "the previous picture shows through";
        EXPECT_GT(keptBlack, 0) << "the black beside the previous picture shows through";
    }
}

INSTANTIATE_TEST_SUITE_P(OpaqueAndHalfClear, PlainCutTest, testing::Bool());

// The slides bring their picture over the whole previous screen: outside the band the slide moves
// along, nothing changes; inside it only the picture and its black trail are drawn.
TEST_F(PreviousPictureTest, SlidesComeInOverThePreviousScreen) {
    Brindlewick::Settings.FullScreen = 1;
    Brindlewick::Settings.KeepProportions = 0;
    Pictures(QSize(400, 300), QSize(300, 200));
    for (const char* name : {"Slide Bottom To Center", "Slide Top To Center", "Slide Right To Center", "Slide Left To Center"}) {
        Brindlewick::Settings.DissolveType = QStringLiteral("Normal");
        const Run run = HalfWay(QLatin1String(name), 10, true);
        const bool vertical = QLatin1String(name).contains(QLatin1String("Bottom")) || QLatin1String(name).contains(QLatin1String("Top"));
        const QSize screen = run.After.size();
        // The band the picture travels: its column, or its row.
        const QRect band = vertical ? QRect((screen.width() - 300) / 2 - 1, 0, 302, screen.height())
                                    : QRect(0, (screen.height() - 200) / 2 - 1, screen.width(), 202);
        qint64 changedOutside = 0, keptInside = 0, other = 0, green = 0;
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                const QPoint p(x, y);
                const QColor after = run.After.pixelColor(p), before = run.Before.pixelColor(p);
                if (!band.contains(p)) {
                    changedOutside += after != before;
                    continue;
                }
                if (after == before) ++keptInside;
                else if (after == Green) ++green;
                else if (after != QColor(Qt::black)) ++other;
            }
        }
        EXPECT_EQ(changedOutside, 0) << name;
        EXPECT_EQ(other, 0) << name << ": inside the band only the picture, its trail and the previous screen";
        EXPECT_GT(green, 300 * 40) << name;  // ten steps of 100 twips
        EXPECT_GT(keptInside, 300 * 100) << name << ": ahead of the picture the previous screen stays";
        EXPECT_FALSE(Form->Picture1->isVisible()) << name;
    }
}

// The comment belongs to its slide: it goes when the next slide starts, and is not carried into the
// picture the next slide comes in over.
TEST_F(PreviousPictureTest, ThePreviousCommentGoesWithItsSlide) {
    Brindlewick::Settings.FullScreen = 1;
    Brindlewick::Settings.KeepProportions = 0;
    Pictures(QSize(400, 300), QSize(400, 300));
    MainForm& form = Open();
    Brindlewick::Slides.Comments[0] = QStringLiteral("A comment");
    ShowNextSlide(form);
    ASSERT_TRUE(form.Label1->isVisible());
    const QRect label = form.Label1->geometry();
    const QImage withComment = form.grab().toImage();
    form.Label1->hide();
    const QImage withoutComment = form.grab().toImage();
    form.Label1->show();
    ASSERT_NE(withComment, withoutComment);
    Brindlewick::Settings.DissolveType = QStringLiteral("Top To Bottom");
    auto stopping = std::make_unique<StoppingSurface>(std::move(form.Picture1Surface), 1, form.Exiting);  // the top strip only
    StoppingSurface* surface = stopping.get();
    form.Picture1Surface = std::move(stopping);
    ShowNextSlide(form);
    EXPECT_EQ(surface->StepsLeft, 0) << "not stopped there";
    EXPECT_FALSE(form.Label1->isVisible());
    // Where the comment was, the previous picture shows as it lay under the label.
    const QImage after = form.grab().toImage();
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            ASSERT_EQ(after.pixelColor(x, y), withoutComment.pixelColor(x, y)) << x << "," << y;
}

// What the screen shows when a transition draws its first step: a surface that takes it then.
class FirstStepWatch : public DrawingSurface {
public:
    FirstStepWatch(std::unique_ptr<DrawingSurface> inner, std::function<void()> atFirst)
        : Inner(std::move(inner)), AtFirst(std::move(atFirst)) {}
    void PaintPicture(const Picture& picture, const QRect& destination, const QRect& source) override {
        if (AtFirst) std::exchange(AtFirst, {})();
        Inner->PaintPicture(picture, destination, source);
    }
    void Refresh() override { Inner->Refresh(); }
    void SetVisible(bool visible) override { Inner->SetVisible(visible); }
    int WidthTwips() const override { return Inner->WidthTwips(); }
    int HeightTwips() const override { return Inner->HeightTwips(); }

    std::unique_ptr<DrawingSurface> Inner;
    std::function<void()> AtFirst;
};

// A step reaches the screen at once; a hidden label's place only at the next repaint. The previous
// comment has left the screen (the window's flushed pixels, not a fresh rendering of it) before the
// plain cut draws the next picture whose decode was ready, so no frame shows the new picture with
// the old comment.
TEST_F(PreviousPictureTest, ThePreviousCommentHasLeftTheScreenBeforeThePlainCutDraws) {
    Brindlewick::Settings.FullScreen = 1;
    Brindlewick::Settings.KeepProportions = 0;
    Pictures(QSize(400, 300), QSize(400, 300));
    MainForm& form = Open();
    form.show();
    Brindlewick::Slides.Comments[0] = QStringLiteral("A comment");
    ShowNextSlide(form);
    ASSERT_TRUE(form.Label1->isVisible());
    const QRect label = form.Label1->geometry();
    QCoreApplication::processEvents();
    const QImage withComment = form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(withComment.size(), form.size());
    const QImage withoutComment = [&] {
        form.Label1->hide();
        QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        form.Label1->show();
        return shot;
    }();
    qint64 differ = 0;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x) differ += withComment.pixel(x, y) != withoutComment.pixel(x, y);
    ASSERT_GT(differ, 20) << "the comment is not on the screen to begin with";
    form.Pictures->Wait();  // b.bmp, asked for as the first slide ended, is ready
    QImage atFirstStep;
    form.Picture1Surface = std::make_unique<FirstStepWatch>(std::move(form.Picture1Surface), [&] {
        atFirstStep = form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    });
    ShowNextSlide(form);
    ASSERT_EQ(atFirstStep.size(), form.size());
    qint64 left = 0;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x) left += atFirstStep.pixel(x, y) != withoutComment.pixel(x, y);
    EXPECT_EQ(left, 0) << "pixels of the previous comment still on the screen as the next picture is drawn";
}

}  // namespace
