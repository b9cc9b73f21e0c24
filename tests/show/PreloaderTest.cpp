// The next slide's picture decoded in the background: the same picture, or the same error, as
// reading the file at the tick.
#include "show/Preloader.h"

#include "AwaitPicture.h"
#include "TestSupport.h"
#include "core/PlatformError.h"
#include "show/PicturePlacement.h"
#include "picture/Metafile.h"
#include "picture/RecycledImage.h"
#include "picture/LoadError.h"
#include "core/Twips.h"
#include "show/SlideLayout.h"

#include <QFile>
#include <QImage>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace {

// The preloader's answers, waited for in an event loop as the show's own loop is handed them.
std::optional<::Picture> Take(Preloader& preloader, const QString& path, QSize drawSize) {
    return AwaitOutcome([&](Preloader::Done done) { preloader.Take(path, drawSize, std::move(done)); }).Get();
}
std::optional<::Picture> Take(Preloader& preloader, const QString& path, const SlideDecodeTarget& target,
                              const qint16* exiting = nullptr) {
    return AwaitOutcome([&](Preloader::Done done) { preloader.Take(path, target, std::move(done)); },
                        [&] { preloader.Cancel(); }, exiting)
        .Get();
}
std::optional<::Picture> Load(Preloader& preloader, const QString& path, const SlideDecodeTarget& target) {
    return AwaitOutcome([&](Preloader::Done done) { preloader.Load(path, target, std::move(done)); }).Get();
}

class PreloaderTest : public IsolatedTest {
protected:
    QString Picture(const char* name, QColor colour, QSize size = QSize(64, 48)) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = TempPath(QLatin1String(name));
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

TEST_F(PreloaderTest, GivesThePictureItDecoded) {
    Preloader preloader;
    const QString path = Picture("a.png", Qt::red);
    preloader.Request(path, QSize(1920, 1080), 15, 15);
    const std::optional<::Picture> taken = Take(preloader, path, QSize(1920, 1080));
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->NaturalTwips(), QSize(960, 720));
    EXPECT_EQ(taken->Pixels().pixelColor(1, 1), QColor(Qt::red));
    // Taken once: a second take finds nothing.
    EXPECT_FALSE(Take(preloader, path, QSize(1920, 1080)).has_value());
}

// Once the show lets go of a picture it was handed, nothing else holds its pixels: at 3840 x 2160 a
// picture kept by the finished read would be a second screen-sized picture for the whole show.
// Both ways to be handed one: the read ended before the take, or the take waited for it.
TEST_F(PreloaderTest, APictureHandedOverIsHeldByNobodyElse) {
    for (const bool waited : {false, true}) {
        SCOPED_TRACE(waited ? "the take waited for the read" : "the read had ended");
        QSemaphore go(waited ? 0 : 1);
        Preloader preloader([&](const QString&, const SlideDecodeTarget&) {
            go.acquire();
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::blue);
            return ::Picture::FromImage(image, 15, 15);
        });
        const QString path = Picture("held.png", Qt::blue);
        preloader.Request(path, QSize(1920, 1080), 15, 15);
        if (!waited) preloader.Wait();
        std::optional<::Picture> taken = AwaitOutcome([&](Preloader::Done done) {
                                             preloader.Take(path, QSize(1920, 1080), std::move(done));
                                             if (waited) go.release();
                                         }).Get();
        ASSERT_TRUE(taken.has_value());
        QImage pixels = taken->Pixels();
        taken.reset();
        EXPECT_TRUE(pixels.isDetached());
    }
}

TEST_F(PreloaderTest, OtherFileOrSizeOrAChangedFileIsReadAfresh) {
    Preloader preloader;
    const QString a = Picture("a.png", Qt::red), b = Picture("b.png", Qt::green);
    preloader.Request(a, QSize(800, 600), 15, 15);
    EXPECT_FALSE(Take(preloader, b, QSize(800, 600)).has_value());
    preloader.Request(a, QSize(800, 600), 15, 15);
    EXPECT_FALSE(Take(preloader, a, QSize(1920, 1080)).has_value());
    preloader.Request(a, QSize(800, 600), 15, 15);
    QThread::msleep(20);
    Picture("a.png", Qt::blue, QSize(32, 32));  // replaced after the request
    EXPECT_FALSE(Take(preloader, a, QSize(800, 600)).has_value());
}

TEST_F(PreloaderTest, DecodesAtTheSizeTheSlideIsDrawnAndNoLarger) {
    // Left half red, right half blue: a picture cut instead of scaled shows at the quarter points.
    const auto halves = [&](const char* name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        for (int y = 0; y < size.height(); ++y)
            for (int x = size.width() / 2; x < size.width(); ++x) image.setPixelColor(x, y, Qt::blue);
        const QString path = TempPath(QLatin1String(name));
        EXPECT_TRUE(image.save(path, nullptr, 100));
        return path;
    };
    struct Case {
        const char* Name;
        QSize Natural, Window;
        double Tpp;
        bool Fill;
        QSize Decoded;
    };
    const Case cases[] = {
        {"wide.png", {600, 200}, {300, 300}, 15, true, {300, 200}},     // stretched: each side as drawn
        {"wide.png", {600, 200}, {300, 300}, 15, false, {300, 100}},    // its own box
        {"small.png", {200, 100}, {300, 300}, 15, false, {200, 100}},   // never enlarged
        {"small.png", {200, 100}, {300, 300}, 15, true, {200, 100}},
        {"photo.jpg", {1001, 667}, {640, 480}, 15, false, {640, 426}},
        {"photo.jpg", {1001, 667}, {683, 384}, 12, false, {576, 384}},
        {"tall.jpg", {500, 1400}, {1366, 768}, 12, false, {274, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = halves(c.Name, c.Natural);
        const SlideDecodeTarget target{c.Window, c.Tpp, c.Tpp, c.Fill};
        Preloader preloader;
        preloader.Request(path, target);
        const std::optional<::Picture> taken = Take(preloader, path, target);
        ASSERT_TRUE(taken.has_value());
        const QSize twips(int(std::lround(c.Natural.width() * c.Tpp)), int(std::lround(c.Natural.height() * c.Tpp)));
        EXPECT_EQ(taken->NaturalTwips(), twips);
        EXPECT_EQ(taken->Pixels().size(), c.Decoded);
        if (!c.Fill) {
            // The show's own box for it, in pixels: nothing is left to scale where it is shown.
            const QSize window(int(c.Window.width() * c.Tpp), int(c.Window.height() * c.Tpp));
            const QSize box = PicturePlacement(window, twips).Box();
            const QSize pixels(int(std::lround(box.width() / c.Tpp)), int(std::lround(box.height() / c.Tpp)));
            EXPECT_EQ(taken->Pixels().size(), pixels);
            EXPECT_EQ(taken->ShownAt(box, pixels).Pixels().cacheKey(), taken->Pixels().cacheKey());
        }
        const QImage& pixels = taken->Pixels();
        const QColor left = pixels.pixelColor(pixels.width() / 4, pixels.height() / 2);
        const QColor right = pixels.pixelColor(pixels.width() * 3 / 4, pixels.height() / 2);
        EXPECT_GT(left.red(), 200);
        EXPECT_LT(left.blue(), 60);
        EXPECT_GT(right.blue(), 200);
        EXPECT_LT(right.red(), 60);
        // Asked for at another size, the same file is decoded afresh.
        preloader.Request(path, target);
        EXPECT_FALSE(Take(preloader, path, SlideDecodeTarget{c.Window, c.Tpp, c.Tpp, !c.Fill}).has_value());
    }
}

// A slide is decoded at most at the window's size, a sideways photo too (its upright picture, its
// own box or stretched), so the buffer its pixels go to is made once for the whole window and every
// slide after it reuses it.
TEST_F(PreloaderTest, TheSlidesPixelsGoToOneBufferMadeForTheWholeWindow) {
    // Larger than whatever an earlier test left kept, so that the first slide makes a buffer.
    const int height = int(RecycledImageBytes() / 4800) + 1000;
    const QSize window(1500, height);
    QImage stored(height + 300, 1200, QImage::Format_RGB32);  // upright 1200 x (height + 300)
    stored.fill(Qt::darkGreen);
    const QString sideways = TempPath("sideways.jpg");
    WriteFile(sideways, WithOrientation(stored, 6));
    QImage wide(1400, height - 100, QImage::Format_RGB32);
    wide.fill(Qt::darkBlue);
    const QString landscape = TempPath("landscape.jpg");
    ASSERT_TRUE(wide.save(landscape, nullptr, 90));
    const std::size_t windowBytes = std::size_t(window.width()) * std::size_t(window.height()) * 4;
    Preloader preloader;
    const uchar* buffer = nullptr;
    for (const bool fill : {true, false}) {
        SCOPED_TRACE(fill ? "stretched" : "its own box");
        const SlideDecodeTarget target{window, 15, 15, fill};
        for (const QString& path : {sideways, landscape}) {
            SCOPED_TRACE(path.toStdString());
            std::optional<::Picture> slide = Load(preloader, path, target);
            ASSERT_TRUE(slide.has_value());
            const QImage& pixels = slide->Pixels();
            EXPECT_LE(pixels.width(), window.width());
            EXPECT_LE(pixels.height(), window.height());
            if (!buffer) buffer = pixels.constBits();
            EXPECT_EQ(pixels.constBits(), buffer);
            slide.reset();
            EXPECT_EQ(RecycledImageBytes(), windowBytes);
        }
    }
}

TEST_F(PreloaderTest, AFailedDecodeFailsAsTheFileWould) {
    Preloader preloader;
    WriteFile(TempPath("bad.jpg"), "not a picture");
    preloader.Request(TempPath("bad.jpg"), QSize(800, 600), 15, 15);
    try {
        Take(preloader, TempPath("bad.jpg"), QSize(800, 600));
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_TRUE(e.Description.startsWith("Unsupported picture format"));
    }
}

TEST_F(PreloaderTest, AMetafileIsDrawnOnTheReadingThreadWhateverItsName) {
    // Drawn where the picture is read, so the show's thread handles input however long a metafile
    // takes; what it draws is the metafile at the size the slide is decoded for, as before.
    const QByteArray shapes = ReadFile(QStringLiteral(GH_TEST_DATA "/pictures/wmf/shapes.wmf"));
    for (const char* name : {"drawing.wmf", "drawing.jpg"}) {
        WriteFile(TempPath(name), shapes);
        const SlideDecodeTarget target{QSize(800, 600), 15, 15, true};
        QThread* readOn = nullptr;
        QImage drawnThere;
        Preloader preloader([&](const QString& path, const SlideDecodeTarget& wanted) {
            readOn = QThread::currentThread();
            ::Picture read = Preloader::Read(path, wanted);
            drawnThere = read.Pixels();
            return read;
        });
        const std::optional<::Picture> taken = Load(preloader, TempPath(name), target);
        ASSERT_TRUE(taken.has_value()) << name;
        EXPECT_TRUE(taken->IsMetafile()) << name;
        EXPECT_NE(readOn, QThread::currentThread()) << name;
        ASSERT_FALSE(drawnThere.isNull()) << name << ": not drawn on the reading thread";
        const QImage expected = Metafile::Render(shapes, target.MetafilePixels(taken->NaturalTwips()));
        EXPECT_EQ(taken->Pixels(), expected) << name;
        EXPECT_EQ(taken->Pixels().constBits(), drawnThere.constBits()) << name << ": drawn again after the take";
    }
}

// A metafile is drawn on the reading thread at the size the show's layout draws it at, so that the
// show's thread never draws it again: for every transition but a slide on a full screen, and for
// every transition otherwise.
TEST_F(PreloaderTest, AMetafileIsDrawnAtTheSizeTheSlideIsDrawn) {
    const TwipScale scale{15, 15};
    const QSize window(800, 600);
    struct Case {
        const char* Name;
        QSize Natural;  // twips
        qint16 FullScreen, KeepProportions;
    };
    const Case cases[] = {
        {"small, natural size", QSize(1000, 700), 0, 0},     {"large, scaled down whole", QSize(30000, 9000), 0, 0},
        {"small, stretched", QSize(1000, 700), 1, 0},        {"large, stretched", QSize(30000, 9000), 1, 0},
        {"small, fitted with proportions", QSize(1000, 700), 1, 1}, {"tall, fitted", QSize(2000, 30001), 1, 1},
        {"odd twips", QSize(1007, 333), 0, 0},
    };
    for (const Case& c : cases) {
        Brindlewick::SettingsState settings;
        settings.FullScreen = c.FullScreen;
        settings.KeepProportions = c.KeepProportions;
        const SlideDecodeTarget target{window, 15, 15, c.FullScreen == 1 && c.KeepProportions == 0, c.FullScreen == 1};
        const SlideLayout layout = LayoutSlide(window, {c.Natural, false}, settings, QStringLiteral("Normal"), {}, scale);
        EXPECT_EQ(target.MetafilePixels(c.Natural), layout.DrawPixels) << c.Name;
        if (c.FullScreen == 0) {
            const SlideLayout slide = LayoutSlide(window, {c.Natural, false}, settings, QStringLiteral("Slide Left"), {}, scale);
            EXPECT_EQ(target.MetafilePixels(c.Natural), slide.DrawPixels) << c.Name << ", a slide";
        }
    }
}

// A read that never ends (a hung file system; a FIFO or a leased file no longer get that far) keeps
// only the reading thread: the slide fails after the deadline, the show's thread handles its events
// meanwhile, and the next picture is read by a thread of its own.
TEST_F(PreloaderTest, AReadThatNeverEndsFailsAfterItsDeadlineAndTheNextOneIsRead) {
    const QString stuck = Picture("stuck.png", Qt::red), next = Picture("next.png", Qt::blue);
    QSemaphore release;
    Preloader preloader(
        [&](const QString& path, const SlideDecodeTarget& target) {
            if (path == stuck) release.acquire();
            return Preloader::Read(path, target);
        },
        300);
    const SlideDecodeTarget target{QSize(800, 600), 15, 15, true};
    bool handled = false;
    QTimer::singleShot(50, [&] { handled = true; });
    try {
        Load(preloader, stuck, target);
        ADD_FAILURE() << "a read that never ends gave a picture";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.Description, "Picture file takes too long to read: stuck.png");
    }
    EXPECT_TRUE(handled) << "the show's events waited for the read";
    const std::optional<::Picture> taken = Load(preloader, next, target);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->Pixels().pixel(0, 0), QColor(Qt::blue).rgb());
    // The show ends while a read waits: the wait ends with it.
    qint16 exiting = 0;
    QTimer::singleShot(50, [&] { exiting = -1; });
    preloader.Request(stuck, target);
    EXPECT_FALSE(Take(preloader, stuck, target, &exiting).has_value());
    release.release(2);
}

}  // namespace
