// The show window over a folder tree: the first slide at the end of its interval while the tree is
// still being read, slides far beyond a 16-bit index, and a shuffle that goes on in the next show.
#include "show/MainForm.h"

#include "SlideDriving.h"
#include "FakeMediaPlayer.h"
#include "FolderShowFixture.h"
#include "ProgramShow.h"
#include "TestSupport.h"
#include "WholeListing.h"
#include "config/Settings.h"
#include "core/ProgramState.h"
#include "show/FilePictures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

#include <unistd.h>

namespace {

class FolderShowTest : public FolderShowFixture {
protected:
    void SetUp() override { SetUpFolderShow(11); }
    void Colour(const QString& name, QColor colour) {
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(TempPath("pictures/" + name)).absolutePath()));
        ASSERT_TRUE(image.save(TempPath("pictures/" + name)));
    }
    MainForm& Make() { return MakeForm(QuietServices()); }
    MainForm& Open() {
        Make().Form_Load();
        EXPECT_TRUE(TakeWholeListing(*Form->Pictures));
        return *Form;
    }
    QColor Centre(MainForm& form) {
        return form.Picture1->Surface().pixelColor(form.Picture1->width() / 2, form.Picture1->height() / 2);
    }
};

// A listing that hands over its first folder, then waits until the test lets it go on.
struct HeldListing {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Released = false;
    void Release() {
        {
            const std::lock_guard<std::mutex> hold(Lock);
            Released = true;
        }
        Changed.notify_all();
    }
};

TEST_F(FolderShowTest, TheFirstSlideComesAtTheEndOfItsIntervalWhileTheTreeIsStillBeingRead) {
    Colour("a.bmp", Qt::red);
    Colour("later/b.bmp", Qt::green);
    Brindlewick::Settings.ImageInterval = 1;
    MainForm& form = Make();
    HeldListing held;
    static_cast<FilePictures&>(*form.Pictures).ListerFor = [&held](const QString& folder, bool subfolders) {
        EXPECT_TRUE(subfolders);
        return [&held, folder](const FolderListing::Sink& found, const std::atomic<bool>& stop) {
            found(folder, {QByteArrayView("a.bmp")});
            std::unique_lock<std::mutex> hold(held.Lock);
            // The stop is a flag, not a notification: looked at every few milliseconds.
            while (!held.Changed.wait_for(hold, std::chrono::milliseconds(5), [&] { return held.Released || stop.load(); })) {
            }
            hold.unlock();
            if (!stop.load()) found(folder + "later/", {QByteArrayView("b.bmp")});
        };
    };
    QElapsedTimer clock;
    clock.start();
    form.Form_Load();
    // The slide timer's own tick shows the first picture found, the rest of the tree unread.
    ASSERT_TRUE(QTest::qWaitFor([] { return Brindlewick::Slides.CurrentImage == 0; }, 30000));
    const qint64 elapsed = clock.elapsed();
    ASSERT_TRUE(WaitForSlide(form));  // chosen, then drawn once its picture is read
    EXPECT_GE(elapsed, 990);
    EXPECT_LT(elapsed, 20000);  // a hang guard, not a measure of speed
    EXPECT_EQ(Brindlewick::Slides.ImageNames.size(), 1);
    EXPECT_EQ(Centre(form), QColor(Qt::red));
    EXPECT_FALSE(form.Label1->isVisible());
    // Once the rest is read, the next slide is among it.
    held.Release();
    ASSERT_TRUE(QTest::qWaitFor([] { return Brindlewick::Slides.CurrentImage == 1; }, 30000));
    ASSERT_TRUE(WaitForSlide(form));
    EXPECT_EQ(Brindlewick::Slides.ImageNames.size(), 2);
    EXPECT_EQ(Centre(form), QColor(Qt::green));
}

TEST_F(FolderShowTest, AFolderOfSeventyThousandPicturesShowsSlidesBeyondSixteenBits) {
    // Hard links, so they cost no disk: two pictures, as a file takes at most 65 000 links on ext4.
    Colour("one.bmp", Qt::blue);
    Colour("two.bmp", Qt::blue);
    const QByteArray sources[] = {QFile::encodeName(TempPath("pictures/one.bmp")), QFile::encodeName(TempPath("pictures/two.bmp"))};
    QDir().mkpath(TempPath("pictures/many"));
    for (int i = 0; i < 69999; ++i)
        ASSERT_EQ(::link(sources[i % 2].constData(), QFile::encodeName(TempPath(QStringLiteral("pictures/many/%1.bmp").arg(i))).constData()), 0);
    Brindlewick::Settings.ImageOrderRandom = 1;
    MainForm& form = Open();
    ASSERT_EQ(Brindlewick::Slides.ImageNames.size(), 70001);
    std::set<qint32> shown;
    for (int i = 0; i < 30; ++i) {
        ShowNextSlide(form);
        const qint32 slide = Brindlewick::Slides.CurrentImage;
        ASSERT_GE(slide, 0);
        ASSERT_LT(slide, 70001);
        shown.insert(slide);
        // Every slide is the picture, none the failure text of a garbled path.
        ASSERT_FALSE(form.Label1->isVisible()) << form.Label1->text().toStdString();
        ASSERT_EQ(Centre(form), QColor(Qt::blue)) << slide;
    }
    EXPECT_EQ(shown.size(), 30u);
    EXPECT_GT(*shown.rbegin(), 32767);
}

TEST_F(FolderShowTest, RandomOrderShowsEachPictureOnceAndTheNextShowFinishesTheRound) {
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::white};
    for (int i = 0; i < 7; ++i) Colour(QStringLiteral("sub%1/p.bmp").arg(i), colours[i]);
    Brindlewick::Settings.ImageOrderRandom = 1;
    std::set<qint32> shown;
    std::set<QRgb> seen;
    {
        MainForm& form = Open();
        for (int i = 0; i < 4; ++i) {
            ShowNextSlide(form);
            shown.insert(Brindlewick::Slides.CurrentImage);
            seen.insert(Centre(form).rgb());
        }
        form.close();  // the place is written as the show ends
    }
    Form.reset();
    Brindlewick::Slides = Brindlewick::SlideTable();
    Brindlewick::Seed(99);  // another start, other draws
    MainForm& again = Open();
    qint32 last = -1;
    for (int i = 0; i < 3; ++i) {
        ShowNextSlide(again);
        EXPECT_TRUE(shown.insert(last = Brindlewick::Slides.CurrentImage).second) << "shown twice in one round";
        seen.insert(Centre(again).rgb());
    }
    EXPECT_EQ(shown.size(), 7u);
    EXPECT_EQ(seen.size(), 7u);
    // A new round, which does not begin with the picture the last one ended with.
    ShowNextSlide(again);
    EXPECT_NE(Brindlewick::Slides.CurrentImage, last);
}

}  // namespace
