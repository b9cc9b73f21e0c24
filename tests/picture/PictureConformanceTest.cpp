// Every test picture: good files load at their true size, bad files give an error or a picture,
// never a crash. The sweep reads the pictures of tests/data always and the shared test media
// (../shared/testdata) where they are present, and says how many files it read from each. (Qt's
// BMP reader refuses a few valid but rare BMP layouts, such as 16-bit bitfields with alpha; those
// are listed in docs/formats.md, not required here.) The results are written to
// picture-conformance.tsv in the build folder, from which docs/formats.md is made.
#include "picture/Picture.h"
#include "picture/PictureFormats.h"

#include "TestSupport.h"
#include "core/PlatformError.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTextStream>

#include <iostream>

namespace {

const QString OwnData = QStringLiteral(GH_TEST_DATA "/pictures");
const QString TestData = QStringLiteral(GH_SHARED_TESTDATA);
// Every picture the program lists, and cursor files, which Qt's ICO reader may take.
const QStringList Patterns = PicturePatterns() << QStringLiteral("*.cur");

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
    if (parts.size() > 2 && (parts[0] == "bmpsuite")) return parts[0] + "/" + parts[1];
    if (parts[0] == "image-rs-tests" && parts.size() > 2) return parts[0] + "/" + parts[2];
    return parts[0];
}

QStringList PicturesUnder(const QString& folder) {
    QStringList files;
    for (QDirIterator it(folder, Patterns, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) files << it.next();
    files.sort();
    return files;
}

// Loads one file, writes its line of the report and returns what came of it.
Outcome Sweep(QTextStream& out, const QString& set, const QString& relative, const QString& file) {
    QElapsedTimer clock;
    clock.start();
    const Outcome outcome = Load(file);
    const qint64 ms = clock.elapsed();
    out << set << '\t' << relative << '\t'
        << (outcome.Loaded ? QStringLiteral("loaded %1x%2%3").arg(outcome.Natural.width()).arg(outcome.Natural.height()).arg(outcome.Blank ? " blank" : "")
                           : QStringLiteral("error: ") + outcome.Error)
        << '\t' << ms << '\n';
    if (!outcome.Loaded) {
        EXPECT_FALSE(outcome.Error.isEmpty()) << relative.toStdString();
    }
    return outcome;
}

TEST(PictureConformance, EveryTestPictureLoadsOrFailsCleanly) {
    QFile report(QStringLiteral("picture-conformance.tsv"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream out(&report);
    out << "set\tfile\tresult\tmilliseconds\n";

    // The pictures made for the tests: the photos load upright, the metafile renders, and the
    // metafiles libwmf refuses give an error.
    const QStringList own = PicturesUnder(OwnData);
    ASSERT_FALSE(own.isEmpty()) << OwnData.toStdString();
    for (const QString& file : own) {
        const QString relative = QDir(OwnData).relativeFilePath(file);
        const Outcome outcome = Sweep(out, "tests/data/" + relative.section('/', 0, 0), "tests/data/pictures/" + relative, file);
        if (QFileInfo(file).fileName().startsWith("refused-")) {
            EXPECT_FALSE(outcome.Loaded) << relative.toStdString();
        } else {
            EXPECT_TRUE(outcome.Loaded) << relative.toStdString() << ": " << outcome.Error.toStdString();
            if (relative.startsWith("wmf/")) {
                EXPECT_FALSE(outcome.Blank) << relative.toStdString();
            }
        }
    }

    // How many files were read from where, in the test's output and its XML record.
    int shared = 0;
    const auto say = [&] {
        std::cout << "picture conformance: read " << own.size() << " files of tests/data and " << shared
                  << " of the shared test media" << (QDir(TestData).exists() ? "" : " (not present: ../shared/testdata)")
                  << std::endl;
        RecordProperty("OwnFiles", int(own.size()));
        RecordProperty("SharedFiles", shared);
    };
    if (!QDir(TestData).exists()) return say();
    const QStringList files = PicturesUnder(TestData);
    ASSERT_GT(files.size(), 100);

    for (const QString& file : files) {
        const QString relative = QDir(TestData).relativeFilePath(file);
        if (relative.startsWith("bmpsuite/html/")) continue;  // the suite's reference renderings
        ++shared;
        const Outcome outcome = Sweep(out, SetOf(relative), relative, file);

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
        } else if (relative == "libjpeg-turbo-testimages/monkey12.jpg") {
            EXPECT_FALSE(outcome.Loaded) << "12-bit JPEG cannot be read here";
        }
    }
    say();
}

}  // namespace
