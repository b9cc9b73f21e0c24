// The date a photo was taken: EXIF DateTimeOriginal in the file formats that carry it, the file's
// modification time where it has none, and nothing from what is no regular file.
#include "picture/PhotoDate.h"

#include "TestSupport.h"
#include "ExifFixture.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Built without a zone, so it is local time; the date strings in the tests below spell the same
// moment, down to the 5 seconds.
const QDateTime June14(QDate(2019, 6, 14), QTime(9, 30, 5));

QByteArray Png() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A PNG with an eXIf chunk after its header chunk (the CRC is not checked by readers of the date).
QByteArray PngWithDate(const QByteArray& date) {
    const QByteArray png = Png();
    const QByteArray exif = ExifBlock(date, false);
    QByteArray chunk;
    // PNG lengths are big-endian and count only the data, not the type or CRC: 300 bytes would be
    // written 00 00 01 2C.
    chunk.append(char(exif.size() >> 24)).append(char(exif.size() >> 16)).append(char(exif.size() >> 8)).append(char(exif.size()));
    chunk.append("eXIf").append(exif).append(QByteArray(4, '\0'));
    // 33 bytes are the 8-byte signature plus the whole IHDR chunk (4 length, 4 type, 13 data, 4
    // CRC), so the new chunk lands on a chunk boundary.
    return png.left(33) + chunk + png.mid(33);
}

QByteArray WebpWithDate(const QByteArray& date) {
    // The explicit length 6 keeps the two NULs, which a plain C string would lose. The PNG chunk
    // above carries the block without this prefix.
    QByteArray exif = QByteArray("Exif\0\0", 6) + ExifBlock(date);
    QByteArray chunk = "EXIF";
    const quint32 n = quint32(exif.size());
    chunk.append(char(n)).append(char(n >> 8)).append(char(n >> 16)).append(char(n >> 24)).append(exif);
    // RIFF chunks start at even offsets, so odd data gets a pad byte that n leaves out: 101 bytes
    // of data are stored as 102 while the length still says 101.
    if (n & 1) chunk.append('\0');
    QByteArray vp8 = "VP8 ";
    vp8.append(QByteArray(4, '\0'));
    const QByteArray body = "WEBP" + vp8 + chunk;
    QByteArray riff = "RIFF";
    // Counts from "WEBP" to the end, pad byte included, but not the 8 bytes of "RIFF" and this
    // length.
    const quint32 m = quint32(body.size());
    riff.append(char(m)).append(char(m >> 8)).append(char(m >> 16)).append(char(m >> 24));
    return riff + body;
}

TEST(PhotoDate, ReadsDateTimeOriginalFromEachFormat) {
    const QByteArray date = "2019:06:14 09:30:05";
    struct Case {
        const char* Name;
        QByteArray Head;
    } cases[] = {
        {"JPEG", JpegWithDate(date)},
        {"TIFF little-endian", ExifBlock(date, true)},
        {"TIFF big-endian", ExifBlock(date, false)},
        {"PNG eXIf", PngWithDate(date)},
        {"WebP EXIF", WebpWithDate(date)},
    };
    for (const Case& c : cases) EXPECT_EQ(PhotoDate::FromHead(c.Head), June14) << c.Name;
}

TEST(PhotoDate, NothingFromPicturesWithoutOneOrDamagedBlocks) {
    const QByteArray good = JpegWithDate("2019:06:14 09:30:05");
    const qsizetype exifAt = good.indexOf("Exif");
    struct Case {
        const char* Name;
        QByteArray Head;
    } cases[] = {
        {"JPEG without EXIF", JpegWithDate({})},
        {"PNG without eXIf", Png()},
        {"empty", {}},
        {"a camera without a clock", JpegWithDate("0000:00:00 00:00:00")},
        {"not a date", JpegWithDate("yesterday afternoon")},
        {"cut inside the EXIF block", good.left(exifAt + 20)},
        {"directory offset past the end", [&] {
             QByteArray bad = good;
             // Past the 6 bytes of "Exif\0\0" and the 4 of byte order and magic number lies the
             // first byte of the directory offset.
             bad[exifAt + 6 + 4] = '\x7f';
             return bad;
         }()},
        {"segment length past the end", [&] {
             QByteArray bad = good;
             // The segment's big-endian length sits just before "Exif"; 7F in its high byte claims
             // at least 32512 bytes.
             bad[exifAt - 2] = '\x7f';
             return bad;
         }()},
    };
    for (const Case& c : cases) EXPECT_FALSE(PhotoDate::FromHead(c.Head).isValid()) << c.Name;
}

class PhotoDateFileTest : public IsolatedTest {};

TEST_F(PhotoDateFileTest, TheCamerasDateElseTheFilesModificationTime) {
    WriteFile(TempPath("camera.jpg"), JpegWithDate("2019:06:14 09:30:05"));
    WriteFile(TempPath("plain.jpg"), JpegWithDate({}));
    const QDateTime modified(QDate(2021, 3, 2), QTime(11, 0, 0));
    QFile plain(TempPath("plain.jpg"));
    ASSERT_TRUE(plain.open(QIODevice::ReadWrite));
    ASSERT_TRUE(plain.setFileTime(modified, QFileDevice::FileModificationTime));
    plain.close();
    EXPECT_EQ(PhotoDate::Taken(TempPath("camera.jpg")), June14);
    EXPECT_EQ(PhotoDate::Taken(TempPath("plain.jpg")), modified);
    EXPECT_FALSE(PhotoDate::Taken(TempPath("missing.jpg")).isValid());
    // A pipe is never opened: it would wait for a writer for ever.
    ASSERT_EQ(mkfifo(QFile::encodeName(TempPath("pipe.jpg")).constData(), 0600), 0);
    // The assertion on mkfifo has to come first: had no pipe been made, the path would be missing
    // and this would pass for the wrong reason.
    EXPECT_FALSE(PhotoDate::Taken(TempPath("pipe.jpg")).isValid());
}

}  // namespace
