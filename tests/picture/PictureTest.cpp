// Loading pictures: natural sizes, orientation, scaled decoding, metafiles and bad files.
#include "picture/Picture.h"

#include "LoadError.h"
#include "TestSupport.h"
#include "picture/BuiltInPictures.h"
#include "picture/JpegPicture.h"
#include "core/PlatformError.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The pictures of tests/data (see SOURCES.md there), made for these tests.
const QString TestData = QStringLiteral(GH_TEST_DATA "/pictures");

class PictureTest : public IsolatedTest {};

TEST(DecodeSize, EachSideAtTheBoxsSideWithoutEnlarging) {
    const std::tuple<QSize, QSize, QSize> cases[] = {
        {{6000, 4000}, {1920, 1080}, {1920, 1080}},  // drawn whole into the box: decoded at its size
        {{4000, 1000}, {1920, 1080}, {1920, 1000}},  // a panorama squeezed in width keeps its height
        {{800, 600}, {1920, 1080}, {800, 600}},      // never enlarged
        {{8000, 6000}, {}, {8000, 6000}},             // no draw size: whole
        {{3000, 4000}, {1920, 1080}, {1920, 1080}},
        {{1000, 4000}, {1920, 1080}, {1000, 1080}},
    };
    for (const auto& [natural, draw, expected] : cases) EXPECT_EQ(DecodeSize(natural, draw), expected);
}

TEST(PlanJpegDecode, TheSmallestSimdScaleThatCoversAndOnlyShortcutsThatDoNotShow) {
    struct Case {
        QSize Stored, Asked;
        int Denominator;
        QSize Decoded, Drawn;
        bool Plain, Fast;
    };
    const Case cases[] = {
        // 12 MP into 1440 × 1080: half covers it, a quarter does not; reduced further by a fifth or more
        {{4000, 3000}, {1440, 1080}, 2, {2000, 1500}, {1440, 1080}, true, true},
        // exactly half: drawn as decoded, so the exact inverse DCT is kept
        {{3840, 2160}, {1920, 1080}, 2, {1920, 1080}, {1920, 1080}, true, false},
        // odd sides round up as libjpeg's do
        {{4001, 3001}, {2001, 1501}, 2, {2001, 1501}, {2001, 1501}, true, false},
        // half would not cover: decoded whole, and reduced by more than a fifth
        {{2048, 1536}, {1440, 1080}, 1, {2048, 1536}, {1440, 1080}, true, true},
        // whole and hardly reduced: nothing that could show is taken
        {{1600, 1200}, {1440, 1080}, 1, {1600, 1200}, {1440, 1080}, false, false},
        // an eighth, then reduced by less than a fifth
        {{8000, 6000}, {900, 700}, 8, {1000, 750}, {900, 700}, true, false},
        // asked for more than it holds: decoded whole, to be enlarged afterwards
        {{500, 400}, {1000, 800}, 1, {500, 400}, {500, 400}, false, false},
        // nothing asked: whole
        {{640, 480}, {}, 1, {640, 480}, {640, 480}, false, false},
        // Photos of a 3840 × 2160 screen that 6/8, 7/8 and 5/8 would cover: decoded whole, since
        // those scales cost more than a whole decode averaged down (JpegPicture.h).
        {{4032, 3024}, {2880, 2160}, 1, {4032, 3024}, {2880, 2160}, true, true},
        {{4608, 1976}, {3840, 1646}, 1, {4608, 1976}, {3840, 1646}, false, false},
        // a photo taken sideways, asked for in its stored orientation (upright 1620 × 2160)
        {{4000, 3000}, {2160, 1620}, 1, {4000, 3000}, {2160, 1620}, true, true},
        // where 3/8 would cover: a half, reduced further
        {{4032, 3024}, {1440, 1080}, 2, {2016, 1512}, {1440, 1080}, true, true},
        // a portrait photo, stored upright
        {{3000, 4000}, {1080, 1440}, 2, {1500, 2000}, {1080, 1440}, true, true},
        // both sides of an eighth round up exactly onto the size asked (500.125 and 375.125)...
        {{4001, 3001}, {501, 376}, 8, {501, 376}, {501, 376}, true, false},
        // ...and a pixel more on one side takes the next scale
        {{4001, 3001}, {502, 376}, 4, {1001, 751}, {502, 376}, true, true},
        {{4001, 3001}, {501, 377}, 4, {1001, 751}, {501, 377}, true, true},
        // reduced by exactly a fifth counts as reduced further; a pixel less reduction does not
        {{1000, 800}, {800, 640}, 1, {1000, 800}, {800, 640}, true, true},
        {{1000, 800}, {801, 640}, 1, {1000, 800}, {801, 640}, false, false},
        {{1000, 800}, {800, 641}, 1, {1000, 800}, {800, 641}, false, false},
        // tiny pictures: an eighth of one pixel is still one; 7 × 5 has no reduced scale that covers
        {{1, 1}, {1, 1}, 8, {1, 1}, {1, 1}, true, false},
        {{7, 5}, {7, 5}, 1, {7, 5}, {7, 5}, false, false},
        {{9, 9}, {2, 2}, 8, {2, 2}, {2, 2}, true, false},
        {{9, 9}, {3, 2}, 4, {3, 3}, {3, 2}, true, false},
        // asked for more on one side only: whole, to be enlarged afterwards
        {{500, 400}, {300, 800}, 1, {500, 400}, {500, 400}, false, false},
    };
    for (const Case& c : cases) {
        const JpegDecodePlan plan = PlanJpegDecode(c.Stored, c.Asked);
        SCOPED_TRACE(testing::Message() << c.Stored.width() << "x" << c.Stored.height() << " for " << c.Asked.width() << "x"
                                        << c.Asked.height());
        EXPECT_EQ(plan.Denominator, c.Denominator);
        EXPECT_EQ(plan.Decoded, c.Decoded);
        EXPECT_EQ(plan.Drawn, c.Drawn);
        EXPECT_EQ(plan.PlainUpsampling, c.Plain);
        EXPECT_EQ(plan.FastDct, c.Fast);
    }
}

TEST(PlanJpegDecode, TheDecodedPictureCoversWhatIsDrawnAndNoSmallerScaleWould) {
    // Every size a box of the screen could ask of pictures with odd sides and of photos, in both
    // orientations: the picture decoded (libjpeg's sides, rounded up) is never smaller than the size
    // drawn on either side, so it is never enlarged afterwards, and the scale is the smallest that is so.
    const auto side = [](int length, int denominator) { return (length + denominator - 1) / denominator; };
    for (const QSize stored : {QSize(1, 1), QSize(7, 5), QSize(9, 17), QSize(4001, 3001), QSize(4032, 3024), QSize(4608, 1976)}) {
        for (const QSize picture : {stored, stored.transposed()}) {
            // Proportions kept, and squeezed to the box on one side as DecodeSize squeezes; and each
            // side at a scale's, a pixel less and a pixel more.
            std::vector<QSize> sizes;
            for (int width = 1; width <= picture.width(); width += std::max(1, picture.width() / 97)) {
                const QSize kept = picture.scaled(QSize(width, picture.height()), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
                sizes.insert(sizes.end(), {kept, QSize(width, picture.height()), QSize(picture.width(), kept.height())});
            }
            for (const int denominator : {8, 4, 2})
                for (const int dw : {-1, 0, 1})
                    for (const int dh : {-1, 0, 1})
                        sizes.push_back(QSize(side(picture.width(), denominator) + dw, side(picture.height(), denominator) + dh)
                                            .expandedTo(QSize(1, 1))
                                            .boundedTo(picture));
            for (const QSize drawn : sizes) {
                const JpegDecodePlan plan = PlanJpegDecode(picture, drawn);
                SCOPED_TRACE(testing::Message() << picture.width() << "x" << picture.height() << " for " << drawn.width()
                                                << "x" << drawn.height());
                ASSERT_TRUE(plan.Denominator == 1 || plan.Denominator == 2 || plan.Denominator == 4 || plan.Denominator == 8);
                EXPECT_EQ(plan.Decoded, QSize(side(picture.width(), plan.Denominator), side(picture.height(), plan.Denominator)));
                EXPECT_EQ(plan.Drawn, drawn);
                EXPECT_GE(plan.Decoded.width(), drawn.width());
                EXPECT_GE(plan.Decoded.height(), drawn.height());
                if (plan.Denominator < 8) {
                    const int smaller = plan.Denominator * 2;
                    EXPECT_TRUE(side(picture.width(), smaller) < drawn.width() || side(picture.height(), smaller) < drawn.height());
                }
            }
        }
    }
}

TEST_F(PictureTest, EveryQtFormatLoadsAtItsNaturalSize) {
    const QImage source = FourQuarters(40, 30);
    // Qt writes no GIF; the GIF reader is proven on the real files of the conformance test.
    for (const char* format : {"bmp", "jpg", "png", "ico"}) {
        const QString path = TempPath(QStringLiteral("quarters.") + format);
        ASSERT_TRUE(source.save(path, format)) << format;
        const Picture picture = LoadPicture(path, {}, 15, 15);
        EXPECT_EQ(picture.NaturalTwips(), QSize(600, 450)) << format;
        EXPECT_EQ(picture.Pixels().size(), QSize(40, 30)) << format;
        EXPECT_FALSE(picture.IsMetafile());
    }
    // Twips follow the screen's resolution.
    EXPECT_EQ(LoadPicture(TempPath("quarters.png"), {}, 12, 10).NaturalTwips(), QSize(480, 300));
    // The format comes from the content, not from the name.
    QFile::copy(TempPath("quarters.png"), TempPath("really-a-png.jpg"));
    EXPECT_EQ(LoadPicture(TempPath("really-a-png.jpg"), {}, 15, 15).NaturalTwips(), QSize(600, 450));
}

// The quarter a point of a four-quarters picture lies in, as the loader decoded it.
QColor QuarterAt(const Picture& picture, double fx, double fy) {
    const QImage& pixels = picture.Pixels();
    return pixels.pixelColor(int(fx * pixels.width()), int(fy * pixels.height()));
}

bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

TEST_F(PictureTest, PngWebpAndTiffLoadUprightAtTheirNaturalSize) {
    // The fixtures kept in the repository, and the same written here by Qt.
    const QString data = QStringLiteral(GH_TEST_DATA "/pictures/formats");
    QStringList files{data + "/quarters.png", data + "/quarters.webp", data + "/quarters-lossy.webp", data + "/quarters.tif"};
    for (const char* format : {"png", "webp", "tif", "tiff"}) {
        const QString path = TempPath(QStringLiteral("written.") + format);
        ASSERT_TRUE(FourQuarters(40, 30).save(path, format, 100)) << format;
        files << path;
    }
    for (const QString& file : files) {
        const Picture picture = LoadPicture(file, QSize(1920, 1080), 15, 15);
        EXPECT_EQ(picture.NaturalTwips(), QSize(600, 450)) << file.toStdString();
        EXPECT_TRUE(Near(QuarterAt(picture, 0.25, 0.25), Qt::red)) << file.toStdString();
        EXPECT_TRUE(Near(QuarterAt(picture, 0.75, 0.25), Qt::green)) << file.toStdString();
        EXPECT_TRUE(Near(QuarterAt(picture, 0.25, 0.75), Qt::blue)) << file.toStdString();
        EXPECT_TRUE(Near(QuarterAt(picture, 0.75, 0.75), Qt::yellow)) << file.toStdString();
    }
    // The phone photo on its side shows upright.
    const Picture portrait = LoadPicture(data + "/portrait-exif6.jpg", {}, 15, 15);
    EXPECT_EQ(portrait.NaturalTwips(), QSize(800 * 15, 1200 * 15));
    EXPECT_TRUE(Near(QuarterAt(portrait, 0.5, 0.2), Qt::red));
    EXPECT_TRUE(Near(QuarterAt(portrait, 0.5, 0.8), Qt::blue));
}

TEST_F(PictureTest, PngWebpAndTiffAreDecodedNoLargerThanTheyAreDrawn) {
    // A 3000 × 2000 picture for a 1920 × 1080 screen: measured whole, held no larger than the screen
    // on either side (DecodeSize), whatever its format.
    for (const char* format : {"png", "webp", "tif"}) {
        const QString path = TempPath(QStringLiteral("big.") + format);
        ASSERT_TRUE(FourQuarters(3000, 2000).save(path, format, 50)) << format;
        const Picture picture = LoadPicture(path, QSize(1920, 1080), 15, 15);
        EXPECT_EQ(picture.NaturalTwips(), QSize(45000, 30000)) << format;
        EXPECT_EQ(picture.Pixels().size(), QSize(1920, 1080)) << format;
        EXPECT_TRUE(Near(QuarterAt(picture, 0.75, 0.75), Qt::yellow)) << format;
    }
}

quint32 Crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray PngChunk(const char* type, const QByteArray& data) {
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(Crc32(body), crc.data());
    return chunk + body + crc;
}

TEST_F(PictureTest, PngAndWebpHeadersClaimingHugePicturesAreRefused) {
    // A PNG whose header claims 60 000 × 60 000 pixels of 8-bit RGB, with one byte of pixels behind it.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(60000, header.data());
    qToBigEndian<quint32>(60000, header.data() + 4);
    header[8] = 8;
    header[9] = 2;
    WriteFile(TempPath("huge.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) +
                                        PngChunk("IDAT", QByteArray::fromHex("789c6300000001000100")) + PngChunk("IEND", {}));
    const QString png = ErrorOf(TempPath("huge.png"), QSize(1920, 1080));
    EXPECT_TRUE(png.startsWith("Picture is too large: 60000 × 60000")) << png.toStdString();

    // A WebP whose extended header claims a canvas of 60 000 × 60 000 around a tiny lossless picture.
    const QByteArray tiny = ReadFile(QStringLiteral(GH_TEST_DATA) + "/pictures/formats/quarters.webp");
    ASSERT_EQ(tiny.mid(12, 4), "VP8L");
    QByteArray vp8x("VP8X\x0a\0\0\0", 8);
    QByteArray canvas(11, '\0');
    qToLittleEndian<quint32>(60000 - 1, canvas.data() + 4);  // 24-bit width − 1, then height − 1
    qToLittleEndian<quint32>(60000 - 1, canvas.data() + 7);
    canvas.truncate(10);
    const QByteArray chunks = vp8x + canvas + tiny.mid(12);
    QByteArray riff("RIFF\0\0\0\0WEBP", 12);
    qToLittleEndian<quint32>(quint32(4 + chunks.size()), riff.data() + 4);
    WriteFile(TempPath("huge.webp"), riff + chunks);
    const QString webp = ErrorOf(TempPath("huge.webp"), QSize(1920, 1080));
    EXPECT_FALSE(webp.isEmpty());
    EXPECT_TRUE(webp.startsWith("Picture is too large") || webp.startsWith("Picture file is damaged")) << webp.toStdString();
}

// Two small, complete pictures that Qt's readers can only decode whole: 8000 × 8000 at 32 bits is
// 256 MB before any copy, beyond the budget every decoder keeps (the show once peaked at 531 and
// 407 MB on them). Refused from the header, with what they would need; a picture that fits the
// budget and has to be scaled afterwards still loads.
TEST_F(PictureTest, PicturesThatOnlyDecodeWholeAreHeldToTheDecodersBudget) {
    const QString bombs = QStringLiteral(GH_TEST_DATA "/pictures/bombs/");
    for (const char* name : {"refused-interlaced-rgba-8000x8000.png", "refused-grey-deflate-8000x8000.tif"}) {
        EXPECT_EQ(ErrorOf(bombs + name, QSize(1920, 1080)),
                  QStringLiteral("Picture is too large to show: %1 is 8000 × 8000 pixels, which needs 245 MB to decode "
                                 "(at most 128 MB)").arg(QLatin1String(name)));
    }
    ASSERT_TRUE(FourQuarters(4000, 3000).save(TempPath("fits.png")));
    const Picture fits = LoadPicture(TempPath("fits.png"), QSize(1920, 1080), 15, 15);
    EXPECT_EQ(fits.Pixels().size(), QSize(1920, 1080));
    EXPECT_THROW(HoldToDecodeBudget("x", QSize(6000, 6000), QSize(6000, 6000), 4), PlatformError);
    EXPECT_NO_THROW(HoldToDecodeBudget("x", QSize(6000, 6000), QSize(1920, 1080), 4));
}

// A picture replaced by a FIFO, or a device, is no picture, and is said so at once: opening it
// the usual way would wait for a writer for ever.
TEST_F(PictureTest, AFifoOrADeviceIsNotAPictureAndIsNotWaitedFor) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(TempPath("slide.jpg")).constData(), 0600), 0);
    EXPECT_EQ(ErrorOf(TempPath("slide.jpg")), "Not a picture file: " + TempPath("slide.jpg"));
    EXPECT_EQ(ErrorOf("/dev/zero"), "Not a picture file: /dev/zero");
    ASSERT_TRUE(FourQuarters(40, 30).save(TempPath("real.png")));
    ASSERT_EQ(::symlink("real.png", QFile::encodeName(TempPath("link.png")).constData()), 0);
    EXPECT_EQ(ErrorOf(TempPath("link.png")), "");
}

TEST_F(PictureTest, LargePhotoIsDecodedAtTheSizeItIsDrawnButMeasuresWhole) {
    const QString path = TempPath(QStringLiteral("big.jpg"));
    ASSERT_TRUE(FourQuarters(4000, 3000).save(path, "jpg", 90));
    const Picture picture = LoadPicture(path, QSize(1920, 1080), 15, 15);
    EXPECT_EQ(picture.NaturalTwips(), QSize(60000, 45000));
    EXPECT_LE(picture.Pixels().width(), 2000);
    EXPECT_GE(picture.Pixels().width(), 1920);
    EXPECT_GE(picture.Pixels().height(), 1080);

    // Drawing speaks natural twips: the bottom-right quarter lands where it is asked to.
    QImage target(100, 100, QImage::Format_RGB32);
    target.fill(Qt::black);
    QPainter painter(&target);
    picture.Draw(painter, QRectF(0, 0, 100, 100), QRectF(30000, 22500, 30000, 22500));
    painter.end();
    const QColor centre = target.pixelColor(50, 50);
    EXPECT_GT(centre.red(), 200);
    EXPECT_GT(centre.green(), 200);
    EXPECT_LT(centre.blue(), 60);
}

TEST_F(PictureTest, FailuresHaveDescriptionsAUserUnderstands) {
    EXPECT_TRUE(ErrorOf(TempPath("missing.jpg")).startsWith("File not found")) << ErrorOf(TempPath("missing.jpg")).toStdString();
    EXPECT_FALSE(ErrorOf(Temp.path()).isEmpty());
    WriteFile(TempPath("empty.jpg"), "");
    EXPECT_TRUE(ErrorOf(TempPath("empty.jpg")).startsWith("Picture file is damaged"));
    WriteFile(TempPath("notes.jpg"), "this is not a picture at all\r\n");
    EXPECT_TRUE(ErrorOf(TempPath("notes.jpg")).startsWith("Unsupported picture format"));
    // A JPEG cut off after its header.
    ASSERT_TRUE(FourQuarters(64, 64).save(TempPath("whole.jpg"), "jpg"));
    WriteFile(TempPath("cut.jpg"), ReadFile(TempPath("whole.jpg")).left(200));
    try {
        LoadPicture(TempPath("cut.jpg"), {}, 15, 15);  // a partial picture is acceptable
    } catch (const PlatformError& e) {
        EXPECT_FALSE(e.Description.isEmpty());
    }
}

TEST_F(PictureTest, HeaderClaimingAHugePictureIsRefusedBeforeDecoding) {
    // A BMP header claiming 60 000 × 60 000 pixels of 24 bits, with no pixels behind it.
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(54 + 100, bmp.data() + 2);
    qToLittleEndian<quint32>(54, bmp.data() + 10);
    qToLittleEndian<quint32>(40, bmp.data() + 14);
    qToLittleEndian<qint32>(60000, bmp.data() + 18);
    qToLittleEndian<qint32>(60000, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(24, bmp.data() + 28);
    WriteFile(TempPath("huge.bmp"), bmp + QByteArray(100, '\x7f'));
    const QString error = ErrorOf(TempPath("huge.bmp"), QSize(1920, 1080));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.contains("too large") || error.startsWith("Picture file is damaged")) << error.toStdString();
}

// The image as a JPEG written by Qt, progressive or not (quality -1: Qt's own).
QByteArray JpegOf(const QImage& image, bool progressive, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// A JPEG of 16 × 16 pixels written progressive by Qt, its frame then made to claim size.
QByteArray ProgressiveClaiming(QSize size) {
    QByteArray bytes = JpegOf(FourQuarters(16, 16), true);
    const qsizetype frame = bytes.indexOf("\xff\xc2");
    EXPECT_GT(frame, 0);
    if (frame > 0) {
        qToBigEndian<quint16>(quint16(size.height()), bytes.data() + frame + 5);
        qToBigEndian<quint16>(quint16(size.width()), bytes.data() + frame + 7);
    }
    return bytes;
}

TEST_F(PictureTest, ProgressivePictureClaimingGigabytesIsRefusedWithItsReason) {
    // A few hundred bytes whose frame claims 16 000 × 16 000: libjpeg would hold 0.8 to 1.5 GB of
    // coefficients before the first row comes out.
    WriteFile(TempPath("bomb.jpg"), ProgressiveClaiming(QSize(16000, 16000)));
    const QString error = ErrorOf(TempPath("bomb.jpg"), QSize(1920, 1080));
    EXPECT_TRUE(error.startsWith("Picture is too large to show: bomb.jpg is a progressive picture of 16000 × 16000 pixels"))
        << error.toStdString();
    // A real progressive photo of a few megapixels is no bomb.
    QImageWriter photo(TempPath("photo.jpg"), "jpeg");
    photo.setProgressiveScanWrite(true);
    ASSERT_TRUE(photo.write(FourQuarters(3000, 2000)));
    const Picture picture = LoadPicture(TempPath("photo.jpg"), QSize(1920, 1080), 15, 15);
    EXPECT_EQ(picture.NaturalTwips(), QSize(45000, 30000));
    EXPECT_EQ(picture.Pixels().size(), QSize(1920, 1080));
}

TEST_F(PictureTest, FileOfGigabytesIsRefusedUnread) {
    // Sparse: three gigabytes that take no room on disk, and would take seconds and gigabytes to read.
    QFile huge(TempPath("huge.jpg"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(qint64(3) << 30));
    huge.close();
    EXPECT_EQ(ErrorOf(TempPath("huge.jpg"), QSize(1920, 1080)), "Picture file is too large: huge.jpg (3221 MB, at most 100 MB)");
}

TEST_F(PictureTest, EveryExifOrientationShowsAsQtShowsIt) {
    // Qt's own reader is the reference: the decoded picture, oriented, at full and at reduced scale.
    const QImage quarters = FourQuarters(400, 240);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QString path = TempPath(QStringLiteral("o%1.jpg").arg(orientation));
        WriteFile(path, WithOrientation(quarters, orientation));
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage reference = reader.read();
        ASSERT_FALSE(reference.isNull());
        for (const QSize draw : {QSize(), QSize(60, 60)}) {
            const Picture picture = LoadPicture(path, draw, 15, 15);
            EXPECT_EQ(picture.NaturalTwips(), reference.size() * 15) << orientation;
            const QImage a = picture.Pixels().scaled(4, 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QImage b = reference.scaled(4, 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    EXPECT_LT(std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))), 24)
                        << "orientation " << orientation << " at " << x << "," << y << " draw " << draw.width();
        }
    }
}

TEST_F(PictureTest, ReducedDecodeLooksLikeTheWholeDecodeScaled) {
    // A photo-like picture (smooth gradients, sharp edges) decoded at a reduced scale with the fast
    // paths against Qt's whole decode scaled smoothly to the same size: the same picture.
    QImage source(3000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x * 255 / 3000, y * 255 / 2000, ((x / 100 + y / 100) % 2) * 255));
    ASSERT_TRUE(source.save(TempPath("grid.jpg"), "jpeg", 90));
    const QImage whole(TempPath("grid.jpg"));
    // A size for each way the decode is planned: an eighth, a quarter and a half drawn as decoded
    // (each side exactly a scale's), a quarter reduced further and hardly reduced, whole reduced
    // further and hardly reduced.
    for (const QSize draw : {QSize(375, 250), QSize(376, 250), QSize(700, 400), QSize(750, 500), QSize(1500, 1000),
                             QSize(2000, 1300), QSize(2500, 1700)}) {
        const Picture picture = LoadPicture(TempPath("grid.jpg"), draw, 15, 15);
        ASSERT_EQ(picture.Pixels().size(), draw);
        const QImage reference = whole.scaled(draw, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        qint64 difference = 0;
        for (int y = 0; y < draw.height(); ++y)
            for (int x = 0; x < draw.width(); ++x) difference += std::abs(qGray(picture.Pixels().pixel(x, y)) - qGray(reference.pixel(x, y)));
        EXPECT_LT(double(difference) / (draw.width() * draw.height()), 3.0) << draw.width() << " x " << draw.height();
    }
}

// A photo-sized JPEG that does not compress away: noise over gradients, some megabytes.
QByteArray NoisyJpeg(bool progressive) {
    QImage image(1600, 1200, QImage::Format_RGB32);
    std::srand(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x / 7 + std::rand() % 64) & 255, (y / 5 + std::rand() % 64) & 255, std::rand() & 255));
    return JpegOf(image, progressive, 95);
}

// Application segments of 60 KB each after the start marker, as cameras put a thumbnail, a colour
// profile and their notes before the picture. What they hold looks like end markers: a decoder
// that does not skip them whole stops there.
QByteArray WithApplicationSegments(const QByteArray& jpeg, int count) {
    QByteArray segments;
    for (int i = 0; i < count; ++i) {
        QByteArray segment("\xff\xe9\0\0", 4);
        qToBigEndian<quint16>(quint16(60000 + 2), segment.data() + 2);
        segments += segment + QByteArray("\xff\xd9", 2).repeated(30000);
    }
    return jpeg.left(2) + segments + jpeg.mid(2);
}

TEST_F(PictureTest, JpegFromItsFileDecodesAsFromItsBytes) {
    // A JPEG is decoded from its file as it is read, a piece at a time; whatever the file, the
    // picture is the one its bytes give in memory.
    const QByteArray baseline = NoisyJpeg(false), progressive = NoisyJpeg(true);
    ASSERT_GT(baseline.size(), 1 << 20);
    ASSERT_GT(progressive.size(), 1 << 20);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"baseline", baseline},
        {"progressive", progressive},
        {"segments skipped across the pieces the file is read in", WithApplicationSegments(baseline, 3)},
        {"header larger than what is read to tell the kind", WithApplicationSegments(baseline, 6)},
        {"baseline cut short", baseline.left(baseline.size() / 2)},
        {"progressive cut short", progressive.left(progressive.size() * 2 / 3)},
        {"ending in a segment longer than the file", baseline.left(baseline.size() - 2) + QByteArray("\xff\xea\xff\xf0", 4)},
    };
    for (const auto& c : cases) {
        const QString path = TempPath(QStringLiteral("photo.jpg"));
        WriteFile(path, c.bytes);
        for (const QSize draw : {QSize(), QSize(700, 500), QSize(800, 600), QSize(190, 140)}) {
            const Picture fromFile = LoadPicture(path, draw, 15, 15);
            const Picture fromBytes = LoadRaster(path, c.bytes, draw, 15, 15);
            EXPECT_EQ(fromFile.NaturalTwips(), QSize(24000, 18000)) << c.what;
            EXPECT_EQ(fromFile.Pixels().size(), draw.isEmpty() ? QSize(1600, 1200) : draw) << c.what;
            EXPECT_TRUE(fromFile.Pixels() == fromBytes.Pixels()) << c.what << " at " << draw.width() << " × " << draw.height();
        }
    }
    // Cut short, the part that is there is the whole picture's.
    const QImage whole = LoadRaster("whole", baseline, QSize(), 15, 15).Pixels();
    WriteFile(TempPath("cut.jpg"), baseline.left(baseline.size() / 2));
    const QImage cut = LoadPicture(TempPath("cut.jpg"), QSize(), 15, 15).Pixels();
    EXPECT_TRUE(cut.copy(0, 0, 1600, 300) == whole.copy(0, 0, 1600, 300));
}

TEST_F(PictureTest, JpegOfThousandsOfScansIsRefused) {
    // Each scan of a progressive picture is a pass over all its coefficients: a small file of
    // hundreds of repeated scans would keep the decoder busy for minutes.
    const QByteArray bytes = JpegOf(FourQuarters(64, 64), true);
    const qsizetype lastScan = bytes.lastIndexOf("\xff\xda"), end = bytes.lastIndexOf("\xff\xd9");
    ASSERT_GT(lastScan, 0);
    ASSERT_GT(end, lastScan);
    const QByteArray scan = bytes.mid(lastScan, end - lastScan);
    WriteFile(TempPath("scans.jpg"), bytes.left(end) + scan.repeated(600) + bytes.mid(end));
    WriteFile(TempPath("fewer.jpg"), bytes.left(end) + scan.repeated(100) + bytes.mid(end));
    EXPECT_EQ(ErrorOf(TempPath("scans.jpg")), "Picture file is damaged: scans.jpg (the picture is made of more than 500 scans)");
    EXPECT_EQ(LoadPicture(TempPath("fewer.jpg"), {}, 15, 15).Pixels().size(), QSize(64, 64));
}

TEST_F(PictureTest, JpegAskedLargerThanItIsComesEnlargedToTheSizeAsked) {
    // Quarters of four colours, asked for at more than the picture has on one side or both: the
    // size asked, each quarter where it was (the show itself never asks for more than the picture).
    QImage quarters(40, 30, QImage::Format_RGB32);
    const QRgb colours[4] = {qRgb(220, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 220), qRgb(230, 230, 40)};
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) quarters.setPixel(x, y, colours[(y >= 15) * 2 + (x >= 20)]);
    const QByteArray bytes = JpegOf(quarters, false, 95);
    for (const QSize asked : {QSize(80, 60), QSize(80, 20), QSize(10, 90)}) {
        const QImage image = DecodeJpeg(reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()), asked, "q");
        ASSERT_EQ(image.size(), asked);
        for (int q = 0; q < 4; ++q) {
            const QPoint at(asked.width() / 4 + (q % 2) * asked.width() / 2, asked.height() / 4 + (q / 2) * asked.height() / 2);
            const QRgb seen = image.pixel(at);
            EXPECT_LT(std::abs(qRed(seen) - qRed(colours[q])) + std::abs(qGreen(seen) - qGreen(colours[q])) +
                          std::abs(qBlue(seen) - qBlue(colours[q])),
                      40)
                << asked.width() << "x" << asked.height() << " quarter " << q;
        }
    }
}

TEST_F(PictureTest, BuiltInPictures) {
    const Picture fallback = BuiltInPictures::FallbackPicture(15, 15);
    EXPECT_FALSE(fallback.IsEmpty());
    EXPECT_EQ(fallback.NaturalTwips(), QSize(fallback.Pixels().width() * 15, fallback.Pixels().height() * 15));
    EXPECT_EQ(BuiltInPictures::Logo().size(), QSize(93, 53));
}

TEST_F(PictureTest, ExifOrientationIsAppliedAndMeasuredUpright) {
    // Every example shows the same upright picture, whatever orientation its pixels are stored in.
    const QString folder = TestData + "/exif/";
    for (const char* shape : {"Landscape", "Portrait"}) {
        const QImage reference = LoadPicture(folder + shape + "_1.jpg", {}, 15, 15).Pixels();
        for (int orientation = 0; orientation <= 8; ++orientation) {
            const QString path = folder + QStringLiteral("%1_%2.jpg").arg(QLatin1String(shape)).arg(orientation);
            const Picture picture = LoadPicture(path, {}, 15, 15);
            EXPECT_EQ(picture.Pixels().size(), reference.size()) << path.toStdString();
            EXPECT_EQ(picture.NaturalTwips(), reference.size() * 15) << path.toStdString();
            // Compare a coarse thumbnail: the same picture, up to JPEG noise.
            const QImage a = picture.Pixels().scaled(8, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QImage b = reference.scaled(8, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            int difference = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) difference += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
            EXPECT_LT(difference / 64, 24) << path.toStdString();
        }
    }
    // A phone photo rotated by its orientation, decoded for a screen: upright size, scaled pixels.
    const Picture phone = LoadPicture(TestData + "/exif/phone-upright-3000x4000.jpg", QSize(1920, 1080), 15, 15);
    EXPECT_EQ(phone.NaturalTwips(), QSize(3000 * 15, 4000 * 15));
    // Its pixels fill the box they are drawn into, upright: as Qt's own reader turns it.
    EXPECT_EQ(phone.Pixels().size(), QSize(1920, 1080));
    QImageReader upright(TestData + "/exif/phone-upright-3000x4000.jpg");
    upright.setAutoTransform(true);
    const QImage a = phone.Pixels().scaled(8, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = upright.read().scaled(8, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int difference = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) difference += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    EXPECT_LT(difference / 64, 8);
}

TEST_F(PictureTest, SidewaysPhotosGiveTheBytesOfTheirStoredPixelsTurned) {
    // The fixtures of every orientation, and the phone photo stored on its side (progressive,
    // decoded scaled for a screen): the picture loaded is its stored decode turned as Qt's reader
    // turns it, byte for byte, though it is written upright as it decodes.
    struct Case {
        QString File;
        QSize Draw;  // upright
    };
    std::vector<Case> cases;
    for (const char* shape : {"Landscape", "Portrait"})
        for (int orientation = 1; orientation <= 8; ++orientation)
            for (const QSize draw : {QSize(), QSize(40, 40)})
                cases.push_back({TestData + QStringLiteral("/exif/%1_%2.jpg").arg(QLatin1String(shape)).arg(orientation), draw});
    cases.push_back({TestData + "/exif/phone-upright-3000x4000.jpg", QSize(1920, 1080)});
    cases.push_back({TestData + "/exif/phone-upright-3000x4000.jpg", QSize(900, 1300)});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.File.toStdString() << " drawn " << c.Draw.width() << "x" << c.Draw.height());
        QImageReader header(c.File);
        const QImageIOHandler::Transformations how = header.transformation();
        const bool turned = how.testFlag(QImageIOHandler::TransformationRotate90);
        const QSize natural = turned ? header.size().transposed() : header.size();
        const QSize upright = DecodeSize(natural, c.Draw);
        const QByteArray bytes = ReadFile(c.File);
        QImage stored = DecodeJpeg(reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()),
                                   turned ? upright.transposed() : upright, "stored");
        stored = std::move(stored).mirrored(how.testFlag(QImageIOHandler::TransformationMirror),
                                            how.testFlag(QImageIOHandler::TransformationFlip));
        if (turned) stored = stored.transformed(QTransform().rotate(90));
        const Picture picture = LoadPicture(c.File, c.Draw, 15, 15);
        EXPECT_EQ(picture.NaturalTwips(), natural * 15);
        EXPECT_EQ(picture.Pixels().size(), upright);
        EXPECT_TRUE(picture.Pixels() == stored.convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(PictureTest, MetafilesRenderAtTheSizeTheyAreDrawn) {
    const QString path = TestData + "/wmf/shapes.wmf";
    Picture picture = LoadPicture(path, QSize(1920, 1080), 15, 15);
    EXPECT_TRUE(picture.IsMetafile());
    EXPECT_FALSE(picture.NaturalTwips().isEmpty());
    ASSERT_FALSE(picture.Pixels().isNull());
    picture.PrepareForSize(QSize(1600, 1000));
    EXPECT_EQ(picture.Pixels().size(), QSize(1600, 1000));
    // Not blank: some pixels differ from the first.
    const QImage& pixels = picture.Pixels();
    bool varied = false;
    for (int y = 0; y < pixels.height() && !varied; y += 7)
        for (int x = 0; x < pixels.width() && !varied; x += 7) varied = pixels.pixel(x, y) != pixels.pixel(0, 0);
    EXPECT_TRUE(varied);
}

TEST_F(PictureTest, MetafileHeaderClaimingHugeRecordsIsRefused) {
    // A plain disk metafile header whose largest record would be 4 GB, in a file of 36 bytes.
    QByteArray wmf(36, '\0');
    qToLittleEndian<quint16>(2, wmf.data());
    qToLittleEndian<quint16>(9, wmf.data() + 2);
    qToLittleEndian<quint16>(0x0300, wmf.data() + 4);
    qToLittleEndian<quint32>(18, wmf.data() + 6);
    qToLittleEndian<quint32>(0x7FFFFFFF, wmf.data() + 12);
    WriteFile(TempPath("claims.wmf"), wmf);
    EXPECT_TRUE(ErrorOf(TempPath("claims.wmf")).startsWith("Picture file is damaged"));
}

TEST_F(PictureTest, MetafilesLibwmfRefusesFailCleanly) {
    for (const char* name : {"/wmf/refused-region-short-count.wmf", "/wmf/refused-region-four-words.wmf"}) {
        const QString error = ErrorOf(TestData + name);
        EXPECT_FALSE(error.isEmpty()) << name;
    }
    WriteFile(TempPath("cut.wmf"), ReadFile(TestData + "/wmf/shapes.wmf").left(60));
    EXPECT_FALSE(ErrorOf(TempPath("cut.wmf")).isEmpty());
}

}  // namespace
