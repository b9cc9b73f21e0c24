// The next slide's picture decoded in the background: the same picture, or the same error, as
// reading the file at the tick.
#include "show/Preloader.h"

#include "TestSupport.h"
#include "core/PlatformError.h"

#include <QFile>
#include <QImage>
#include <QThread>

namespace {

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
    const std::optional<::Picture> taken = preloader.Take(path, QSize(1920, 1080));
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->NaturalTwips(), QSize(960, 720));
    EXPECT_EQ(taken->Pixels().pixelColor(1, 1), QColor(Qt::red));
    // Taken once: a second take finds nothing.
    EXPECT_FALSE(preloader.Take(path, QSize(1920, 1080)).has_value());
}

TEST_F(PreloaderTest, OtherFileOrSizeOrAChangedFileIsReadAfresh) {
    Preloader preloader;
    const QString a = Picture("a.png", Qt::red), b = Picture("b.png", Qt::green);
    preloader.Request(a, QSize(800, 600), 15, 15);
    EXPECT_FALSE(preloader.Take(b, QSize(800, 600)).has_value());
    preloader.Request(a, QSize(800, 600), 15, 15);
    EXPECT_FALSE(preloader.Take(a, QSize(1920, 1080)).has_value());
    preloader.Request(a, QSize(800, 600), 15, 15);
    QThread::msleep(20);
    Picture("a.png", Qt::blue, QSize(32, 32));  // replaced after the request
    EXPECT_FALSE(preloader.Take(a, QSize(800, 600)).has_value());
}

TEST_F(PreloaderTest, AFailedDecodeFailsAsTheFileWould) {
    Preloader preloader;
    WriteFile(TempPath("bad.jpg"), "not a picture");
    preloader.Request(TempPath("bad.jpg"), QSize(800, 600), 15, 15);
    try {
        preloader.Take(TempPath("bad.jpg"), QSize(800, 600));
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_TRUE(e.Description.startsWith("Unsupported picture format"));
    }
}

TEST_F(PreloaderTest, AMetafileIsNotDrawnHereWhateverItsName) {
    // Drawn where the show handles input meanwhile; a drawing here would keep the show waiting.
    QByteArray placeable(22, '\0');
    const char key[] = {char(0xD7), char(0xCD), char(0xC6), char(0x9A)};
    placeable.replace(0, 4, QByteArray(key, 4));
    for (const char* name : {"drawing.wmf", "drawing.jpg"}) {
        WriteFile(TempPath(name), placeable + QByteArray(40, '\0'));
        Preloader preloader;
        preloader.Request(TempPath(name), QSize(800, 600), 15, 15);
        EXPECT_FALSE(preloader.Take(TempPath(name), QSize(800, 600)).has_value()) << name;
    }
}

}  // namespace
