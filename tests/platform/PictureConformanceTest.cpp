// Every picture of the shared test media, and the project's own PNG, WebP and TIFF pictures: good files load at their true size, bad files give an
// error or a picture, never a crash. (Qt's BMP reader refuses a few valid but rare BMP layouts,
// such as 16-bit bitfields with alpha; those are listed in docs/formats.md, not required here.) The results are written to picture-conformance.tsv in the
// build folder, from which docs/formats.md is made.
#include "platform/Picture.h"

#include "TestSupport.h"
#include "platform/PlatformError.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTextStream>

namespace {

const QString TestData = QStringLiteral(GH_SHARED_TESTDATA);

struct Outcome {
    bool Loaded = false;
    QSize Natural;  // pixels
    QString Error;
    bool Blank = false;
};

Outcome Load(const QString& path) {
    Outcome outcome;
    try {
        const Picture picture = LoadPicture(path, QSize(1920, 1080), 15, 15);
        outcome.Loaded = true;
        outcome.Natural = picture.NaturalTwips() / 15;
        const QImage& pixels = picture.Pixels();
        outcome.Blank = true;
        for (int y = 0; y < pixels.height() && outcome.Blank; y += 3)
            for (int x = 0; x < pixels.width() && outcome.Blank; x += 3) outcome.Blank = pixels.pixel(x, y) == pixels.pixel(0, 0);
    } catch (const PlatformError& e) {
        outcome.Error = e.Description;
    }
    return outcome;
}

QString SetOf(const QString& relative) {
    const QStringList parts = relative.split('/');
    if (parts.size() > 2 && parts[0] == "bmpsuite" && parts[1] == "html") return "bmpsuite/html (PNG renderings)";
    if (parts.size() > 2 && (parts[0] == "bmpsuite")) return parts[0] + "/" + parts[1];
    if (parts[0] == "image-rs-tests" && parts.size() > 2) return parts[0] + "/" + parts[2];
    return parts[0];
}

TEST(PictureConformance, EveryTestPictureLoadsOrFailsCleanly) {
    if (!QDir(TestData).exists()) GTEST_SKIP() << "no shared test data";
    const QStringList patterns{"*.bmp", "*.jpg", "*.jpeg", "*.gif", "*.ico", "*.cur", "*.wmf", "*.png", "*.webp", "*.tif", "*.tiff"};
    QStringList files;
    for (QDirIterator it(TestData, patterns, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) files << it.next();
    files.sort();
    // The shared media hold no WebP or TIFF; the project's own small pictures stand in for them.
    const QString ownData = QStringLiteral(GH_TEST_DATA);
    QStringList own;
    for (QDirIterator it(ownData, patterns, QDir::Files); it.hasNext();) own << it.next();
    own.sort();
    ASSERT_GT(files.size(), 100);

    QFile report(QStringLiteral("picture-conformance.tsv"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream out(&report);
    out << "set\tfile\tresult\tmilliseconds\n";
    for (const QString& file : files + own) {
        const QString relative = file.startsWith(ownData) ? "tests-data/" + QDir(ownData).relativeFilePath(file)
                                                          : QDir(TestData).relativeFilePath(file);
        QElapsedTimer clock;
        clock.start();
        const Outcome outcome = Load(file);
        const qint64 ms = clock.elapsed();
        out << SetOf(relative) << '\t' << relative << '\t'
            << (outcome.Loaded ? QStringLiteral("loaded %1x%2%3").arg(outcome.Natural.width()).arg(outcome.Natural.height()).arg(outcome.Blank ? " blank" : "")
                               : QStringLiteral("error: ") + outcome.Error)
            << '\t' << ms << '\n';

        if (relative.startsWith("bmpsuite/g/")) {
            // Good BMPs load at the size of the suite's reference rendering.
            const QString reference = TestData + "/bmpsuite/html/" + QFileInfo(file).completeBaseName() + ".png";
            EXPECT_TRUE(outcome.Loaded) << relative.toStdString() << ": " << outcome.Error.toStdString();
            if (QFile::exists(reference)) {
                EXPECT_EQ(outcome.Natural, QImageReader(reference).size()) << relative.toStdString();
            }
        } else if (relative.startsWith("exif-orientation-examples/") || relative.startsWith("large-photos/") ||
                   relative.startsWith("debian-")) {
            EXPECT_TRUE(outcome.Loaded) << relative.toStdString() << ": " << outcome.Error.toStdString();
        } else if (relative.startsWith("wmf-samples/libwmf-examples/")) {
            // The metafiles render to a picture that is not blank.
            EXPECT_TRUE(outcome.Loaded) << relative.toStdString() << ": " << outcome.Error.toStdString();
            EXPECT_FALSE(outcome.Blank) << relative.toStdString();
        } else if (relative.startsWith("bmpsuite/html/") || relative.startsWith("tests-data/") ||
                   relative.startsWith("gif-test-suite/gifs/frames/")) {
            // Good PNGs (the suites' reference renderings), and our own PNG, WebP and TIFF pictures.
            EXPECT_TRUE(outcome.Loaded) << relative.toStdString() << ": " << outcome.Error.toStdString();
        } else if (relative == "libjpeg-turbo-testimages/monkey12.jpg") {
            EXPECT_FALSE(outcome.Loaded) << "12-bit JPEG cannot be read here";
        }
        if (!outcome.Loaded) {
            EXPECT_FALSE(outcome.Error.isEmpty()) << relative.toStdString();
        }
    }
}

}  // namespace
