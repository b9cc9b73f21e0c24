// The one list of picture formats: every extension it offers is read, by Qt's readers on this
// machine or by a decoder of the program's own, and a picture of each kind really loads.
#include "picture/PictureFormats.h"

#include "TestSupport.h"
#include "picture/Picture.h"

#include <QDir>
#include <QImageReader>

#include <set>

namespace {

TEST(PictureFormats, EveryExtensionHasAReaderHere) {
    const QList<QByteArray> qt = QImageReader::supportedImageFormats();
    // The program's own decoders and the formats they read.
    const std::set<QString> own{"jpe", "jpg", "jpeg", "wmf", "heic", "heif", "avif"};
    std::set<QString> seen;
    for (const PictureFormat& format : PictureFormats()) {
        const QString extension = QLatin1String(format.Extension);
        EXPECT_TRUE(seen.insert(extension).second) << "listed twice: " << extension.toStdString();
        EXPECT_EQ(extension, extension.toLower());
        if (*format.QtReader) {
            EXPECT_TRUE(qt.contains(QByteArray(format.QtReader))) << "Qt reads no " << format.QtReader;
        }
        EXPECT_EQ(format.OwnDecoder, own.count(extension) == 1) << extension.toStdString();
        EXPECT_TRUE(*format.QtReader || format.OwnDecoder) << "nothing reads " << extension.toStdString();
    }
    // Qt's readers of photos and pictures that a folder of pictures holds are all offered.
    for (const char* reader : {"bmp", "gif", "jpeg", "png", "webp", "tiff", "ico"}) {
        bool listed = false;
        for (const PictureFormat& format : PictureFormats()) listed = listed || QByteArray(format.QtReader) == reader;
        EXPECT_TRUE(listed) << reader;
    }
}

TEST(PictureFormats, TheListsMadeFromIt) {
    // Folder Mode's classic six keep their order at the front.
    const QStringList patterns = PicturePatterns();
    EXPECT_EQ(patterns.mid(0, 6), QStringList({"*.gif", "*.jpe", "*.jpg", "*.bmp", "*.wmf", "*.jpeg"}));
    EXPECT_EQ(patterns.size(), qsizetype(PictureFormats().size()));
    EXPECT_TRUE(patterns.contains("*.heic"));
    EXPECT_TRUE(patterns.contains("*.avif"));
    EXPECT_EQ(PicturePatternList(), patterns.join(';'));
    EXPECT_EQ(PictureFormatNames(), "GIF, JPEG, BMP, WMF, PNG, WebP, TIFF, HEIC, AVIF and ICO");
}

class PictureFormatFiles : public IsolatedTest {};

// A picture of every listed kind, named with each of its extensions, loads.
TEST_F(PictureFormatFiles, APictureOfEachKindLoads) {
    const QString data = QStringLiteral(GH_TEST_DATA "/pictures");
    const std::map<QString, QString> samples{
        {"GIF", ""}, {"JPEG", ""}, {"BMP", ""}, {"PNG", data + "/formats/quarters.png"},
        {"WebP", data + "/formats/quarters.webp"}, {"TIFF", data + "/formats/quarters.tif"},
        {"HEIC", data + "/formats/quarters.heic"}, {"AVIF", data + "/formats/quarters.avif"},
        {"WMF", data + "/wmf/shapes.wmf"}, {"ICO", ""}};
    for (const PictureFormat& format : PictureFormats()) {
        const QString name = QLatin1String(format.Name);
        ASSERT_EQ(samples.count(name), 1u) << name.toStdString();
        const QString path = TempPath(QStringLiteral("sample.") + QLatin1String(format.Extension));
        QFile::remove(path);
        if (name == "GIF")  // Qt writes no GIF: a picture of one red pixel, byte by byte
            WriteFile(path, QByteArray("GIF89a\x01\0\x01\0\x80\0\0\xff\0\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02D\x01\0;", 35));
        else if (samples.at(name).isEmpty())
            ASSERT_TRUE(FourQuarters(40, 30).save(path, format.QtReader)) << format.Extension;
        else
            ASSERT_TRUE(QFile::copy(samples.at(name), path)) << format.Extension;
        EXPECT_FALSE(LoadPicture(path, QSize(640, 480), 15, 15).IsEmpty()) << format.Extension;
    }
}

}  // namespace
