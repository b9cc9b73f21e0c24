// Self-contained show files: the layout to the byte, the writer, the reader and damaged files.
#include "showfile/ShowLayout.h"
#include "showfile/ShowReader.h"
#include "showfile/ShowWriter.h"

#include "TestSupport.h"
#include "core/PlatformError.h"
#include "picture/Picture.h"
#include "app/RunMode.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// Bytes and Item build the writer's input from plain files of one repeated letter, so a test can
// tell by the letter which source a stretch of the show came from.
class ShowFileTest : public IsolatedTest {
protected:
    // An "executable" of L bytes, pictures and sounds of given sizes.
    QString Bytes(const char* name, qint64 size, char fill) {
        const QString path = TempPath(QLatin1String(name));
        WriteFile(path, QByteArray(size, fill));
        return path;
    }
    TemplateItem Item(const QString& image, const QString& sound, const char* dissolve = "", const QString& comment = {}) {
        TemplateItem item;
        item.ImagePath = image;
        // The name stays empty together with the path, which marks an item without a picture; the
        // sound below follows the same rule.
        item.ImageName = image.isEmpty() ? QString() : QFileInfo(image).fileName();
        item.SoundPath = sound;
        item.SoundName = sound.isEmpty() ? QString() : QFileInfo(sound).fileName();
        item.Dissolve = QString::fromLatin1(dissolve);
        item.Comment = comment;
        return item;
    }
    Brindlewick::PositionTables Written;
};

TEST(ShowLayout, LinesAndTrailer) {
    // A number that is not negative gets a blank where the minus sign would stand, and each number
    // is followed by a blank and a line end.
    EXPECT_EQ(ShowLayout::NumberLine(123), " 123 \r\n");
    EXPECT_EQ(ShowLayout::NumberLine(0), " 0 \r\n");
    EXPECT_EQ(ShowLayout::NumberLine(-5), "-5 \r\n");
    // The type is three characters long: a longer extension is cut, a shorter one is filled up
    // with blanks, and no extension gives three blanks.
    EXPECT_EQ(ShowLayout::SoundType("/s/theme.mpeg"), "mpe");
    EXPECT_EQ(ShowLayout::SoundType("/s/tune.au"), "au ");
    EXPECT_EQ(ShowLayout::SoundType(""), "   ");
    // Both numbers are filled with zeros to eight digits, which fixes the length: 8 + 2 + 8 + 2 +
    // 12 + 2 = 34. The reader can therefore find the trailer by counting back from the end of the
    // file.
    EXPECT_EQ(ShowLayout::Trailer(2456789, 12), "02456789\r\n00000012\r\nGlimmerhaven\r\n");
    EXPECT_EQ(ShowLayout::Trailer(2456789, 12).size(), 34);
    EXPECT_EQ(ShowLayout::TextLine("Top To Bottom"), "Top To Bottom\r\n");
    EXPECT_EQ(ShowLayout::TextLine("Hello^World"), "Hello^World\r\n");
    // A comma would end an unquoted text field, so such a text is put in quotes; the ^ between
    // comment lines needs none.
    EXPECT_EQ(ShowLayout::TextLine("Hello, world"), "\"Hello, world\"\r\n");
    // Lengths round up to whole blocks of 1025 bytes: 3000 takes three blocks, 3075 bytes. A
    // length that is already a multiple gets no extra block, and an empty file takes no space.
    EXPECT_EQ(ShowLayout::BlockedLength(3000), 3075);
    EXPECT_EQ(ShowLayout::BlockedLength(1025), 1025);
    EXPECT_EQ(ShowLayout::BlockedLength(0), 0);
}

TEST_F(ShowFileTest, PicturesAndSoundsLieInWholeBlocksAfterTheExecutable) {
    const qint64 L = 5000;
    const QString exe = Bytes("program", L, 'X');
    const QString out = TempPath("show.scr");
    WriteSCR(exe, {Item(Bytes("p.jpg", 3000, 'p'), Bytes("s.wav", 1025, 's'), "Top To Bottom", "Evening^Boats")}, 2, out,
             Written);
    const QByteArray file = ReadFile(out);
    EXPECT_EQ(file.left(L), QByteArray(L, 'X'));
    EXPECT_EQ(file.mid(L, 3000), QByteArray(3000, 'p'));
    // The rest of the picture's last block is zero bytes, 3075 - 3000 = 75 of them.
    EXPECT_EQ(file.mid(L + 3000, 75), QByteArray(75, '\0'));
    EXPECT_EQ(file.mid(L + 3075, 1025), QByteArray(1025, 's'));
    // The data takes 3075 + 1025 = 4100 bytes, so the directory begins at index 9100, which is
    // position 9101 when counted from 1.
    const QByteArray directory = file.mid(L + 4100);
    // The picture runs from 5001 to 8076 and the sound from 8076 to 9101. An end is the position
    // after the last byte, so it equals the next start, and it includes the zero bytes that fill
    // the block. The blank closing each literal is the leading blank of the number after it.
    EXPECT_EQ(directory, " 2 \r\n " + QByteArray::number(L + 1) + " \r\n " + QByteArray::number(L + 3076) +
                             " \r\nTop To Bottom\r\nEvening^Boats\r\n " + QByteArray::number(L + 3076) + " \r\n " +
                             QByteArray::number(L + 4101) + " \r\nwav\r\n" + ShowLayout::Trailer(L + 4101, 1));
    EXPECT_EQ(IsStandAloneFile(out), -1);
}

TEST_F(ShowFileTest, RoundTripGivesBackTheSameBytes) {
    const QString exe = Bytes("program", 777, 'X');
    const QString p1 = Bytes("one.bmp", 5000, 'a'), s2 = Bytes("two.mp3", 100, 'b'), p3 = Bytes("three.gif", 2050, 'c');
    // Texts that could suffer in the directory: commas, quotes, leading blanks that a reader might
    // trim, empty parts between ^ signs, letters outside ASCII, and no text at all.
    const QStringList comments{"plain", "Hello, world", "\"quoted\" start", "  two blanks", "comma, and \"quote\"",
                               "a^b^^c", "Ünïcödé, ok", ""};
    // The first three items are a picture alone, a sound alone and both together; the loop below
    // adds one picture item for each remaining comment.
    TemplateItems items{Item(p1, {}, "Random Blocks", comments[0]), Item({}, s2, "", comments[1]),
                        Item(p3, s2, "Slide Top To Center", comments[2])};
    for (int i = 3; i < comments.size(); ++i) items << Item(p1, {}, "Normal", comments[i]);
    const QString out = TempPath("show.scr");
    WriteSCR(exe, items, 3, out, Written);

    Brindlewick::SlideTable slides;
    Brindlewick::PositionTables positions;
    ASSERT_TRUE(ReadSCR(out, slides, positions));
    EXPECT_EQ(slides.SoundMode, Brindlewick::SoundMode::Async);
    // The index counts from 0 and covers all items, with or without a sound, so eight items give
    // 7.
    EXPECT_EQ(slides.LastSoundIndex, items.size() - 1);
    ASSERT_EQ(slides.ImageNames.size(), items.size());
    // This is the item without a picture: the name is filled in all the same, so only a start of 0
    // tells that there is none.
    EXPECT_EQ(slides.ImageNames[1], "Imbedded Image");
    for (int i = 0; i < items.size(); ++i) {
        EXPECT_EQ(slides.Comments[size_t(i)], items[i].Comment) << i;
        EXPECT_EQ(slides.Dissolves[size_t(i)], items[i].Dissolve) << i;
    }
    EXPECT_EQ(positions.ImageStarts[1], 0);  // the sound-only item
    EXPECT_EQ(positions.SoundExtensions[1], "mp3");
    const qint16 exiting = 0;
    EXPECT_FALSE(LoadImbeddedImage(out, positions, 1, TempPath("x.pic"), exiting));
    ASSERT_TRUE(LoadImbeddedImage(out, positions, 0, TempPath("picture.pic"), exiting));
    // The extracted picture keeps its filling: 5000 bytes take five blocks, 5125 bytes, so 125
    // zero bytes follow the content.
    EXPECT_EQ(ReadFile(TempPath("picture.pic")), QByteArray(5000, 'a') + QByteArray(125, '\0'));
    const QString sound = LoadImbeddedSound(out, positions, 2, Temp.path(), exiting);
    // The file name is fixed and only the extension comes from the show.
    EXPECT_EQ(sound, Temp.path() + "/Glimmerhaven.mp3");
    // Only the first 100 bytes are the sound; the rest of its 1025 byte block is filling.
    EXPECT_EQ(ReadFile(sound).left(100), QByteArray(100, 'b'));
    // Item 0 has no sound, which is answered with an empty path.
    EXPECT_EQ(LoadImbeddedSound(out, positions, 0, Temp.path(), exiting), "");
    // A link in the temporary file's place is replaced, not written through.
    WriteFile(TempPath("victim"), "keep me");
    // The extraction above left a file here, and QFile::link does not replace an existing one.
    QFile::remove(TempPath("picture.pic"));
    ASSERT_TRUE(QFile::link(TempPath("victim"), TempPath("picture.pic")));
    ASSERT_TRUE(LoadImbeddedImage(out, positions, 0, TempPath("picture.pic"), exiting));
    EXPECT_EQ(ReadFile(TempPath("victim")), "keep me");
    // Had the extraction opened the existing name for writing, the link would still be here and
    // the bytes would have landed in the file it points to.
    EXPECT_FALSE(QFileInfo(TempPath("picture.pic")).isSymLink());
    // The file can be run: it keeps the program's permission bits.
    EXPECT_EQ(QFile::permissions(out), QFile::permissions(exe));
}

TEST_F(ShowFileTest, PngWebpAndTiffPicturesComeBackAsPictures) {
    // Extracted pictures end in the zero bytes of their last block; every reader takes them.
    const QString exe = Bytes("program", 777, 'X');
    TemplateItems items;
    for (const char* format : {"png", "webp", "tif"}) {
        const QString path = TempPath(QStringLiteral("quarters.") + format);
        ASSERT_TRUE(FourQuarters(40, 30).save(path, format, 100)) << format;
        // The show gets real encoded files here, because filler bytes could not show whether a
        // decoder accepts the zero bytes at the end.
        items << Item(path, {});
    }
    const QString out = TempPath("show.scr");
    WriteSCR(exe, items, 1, out, Written);
    Brindlewick::SlideTable slides;
    Brindlewick::PositionTables positions;
    ASSERT_TRUE(ReadSCR(out, slides, positions));
    const qint16 exiting = 0;
    for (int i = 0; i < items.size(); ++i) {
        ASSERT_TRUE(LoadImbeddedImage(out, positions, i, TempPath("Glimmerhaven.pic"), exiting));
        // The name Glimmerhaven.pic tells nothing of the format, and the same file is overwritten
        // for each item.
        const Picture picture = LoadPicture(TempPath("Glimmerhaven.pic"), QSize(1920, 1080), 15, 15);
        // 40 x 30 pixels at 15 twips each way give 600 x 450.
        EXPECT_EQ(picture.NaturalTwips(), QSize(600, 450)) << items[i].ImageName.toStdString();
        // The quarters are 20 x 15 pixels, so (30, 22) lies in the middle of the lower right one.
        // A picture decoded only in part would miss its colour.
        EXPECT_EQ(picture.Pixels().pixelColor(30, 22), QColor(Qt::yellow)) << items[i].ImageName.toStdString();
    }
}

TEST_F(ShowFileTest, MissingPictureWritesNothingAndAFailureKeepsTheOldFile) {
    const QString exe = Bytes("program", 100, 'X');
    const QString out = TempPath("show.scr");
    WriteFile(out, "the old show");
    try {
        // The picture is missing while the program exists, so the error has to name the picture's
        // path.
        WriteSCR(exe, {Item(TempPath("gone.jpg"), {})}, 1, out, Written);
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.Description, "Unable to locate image: " + TempPath("gone.jpg"));
    }
    // The output already existed, so a writer that opened it before checking its sources would
    // have emptied it.
    EXPECT_EQ(ReadFile(out), "the old show");
    // An unreadable source half-way: the old file stays, no partial file beside it.
    EXPECT_THROW(WriteSCR(TempPath("no-program"), {Item(Bytes("p.jpg", 10, 'p'), {})}, 1, out, Written), PlatformError);
    EXPECT_EQ(ReadFile(out), "the old show");
    EXPECT_EQ(QDir(Temp.path()).entryList(QDir::Files).size(), 3);  // program, show.scr, p.jpg
    // A missing sound is stored empty.
    WriteSCR(exe, {Item(TempPath("p.jpg"), TempPath("gone.wav"))}, 1, out, Written);
    EXPECT_EQ(Written.SoundStarts[1], Written.SoundEnds[1]);
    // One item more than the limit, all using the same small picture, so the count is the only
    // thing to object to.
    TemplateItems many(501, Item(TempPath("p.jpg"), {}));
    try {
        WriteSCR(exe, many, 1, TempPath("many.scr"), Written);
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.Description, "A show file can hold at most 500 items.");
    }
    // The count is refused before anything appears under the output's name.
    EXPECT_FALSE(QFile::exists(TempPath("many.scr")));
}

// What the reader makes of a picture's or a sound's start and end, on a show whose data is the
// ten bytes 1 to 10 and whose directory starts at 11: start = end is an item stored empty (a file
// of 0 bytes, a sound that was not there), also right before the directory; only an end before its
// start or a range outside the data is damage, read as no item.
TEST_F(ShowFileTest, StartAndEndOfAnItem) {
    // "there" tells whether the range must survive reading. The highest end allowed is 11, the
    // directory's own start, which is why 11 to 11 is an empty item and 12 to 12 is damage.
    const struct {
        const char* what;
        qint32 start, end;
        bool there;
    } rows[] = {
        {"stored empty", 3, 3, true},
        {"stored empty as the last item, at the directory", 11, 11, true},
        {"the first byte", 1, 2, true},
        {"the whole data", 1, 11, true},
        {"none", 0, 0, false},
        {"an end before its start", 5, 4, false},
        {"empty inside the directory", 12, 12, false},
        {"ending inside the directory", 3, 12, false},
        {"past the end of the file", 99999, 99999, false},
        {"starting before the file", -3, 2, false},
    };
    const qint16 exiting = 0;
    for (const auto& row : rows) {
        // Each range is tried once as the picture's and once as the sound's, with 0 and 0 for the
        // other, so both follow the same rules.
        for (const bool sound : {false, true}) {
            const QByteArray range = ShowLayout::NumberLine(row.start) + ShowLayout::NumberLine(row.end);
            const QByteArray none = ShowLayout::NumberLine(0) + ShowLayout::NumberLine(0);
            // Written by hand, because the writer would not produce these ranges. The ten data
            // bytes put the sound mode line at position 11; the two bare line ends are an empty
            // transition and an empty comment.
            const QByteArray body = "0123456789" + ShowLayout::NumberLine(1) + (sound ? none : range) + "\r\n\r\n" +
                                    (sound ? range : none) + "wav\r\n";
            const QString path = TempPath("show.scr");
            WriteFile(path, body + ShowLayout::Trailer(11, 1));
            Brindlewick::SlideTable slides;
            Brindlewick::PositionTables positions;
            // A bad range does not fail the whole show, it only takes the item's picture or sound
            // away.
            ASSERT_TRUE(ReadSCR(path, slides, positions)) << row.what;
            const qint32 start = sound ? positions.SoundStarts[0] : positions.ImageStarts[0];
            const qint32 end = sound ? positions.SoundEnds[0] : positions.ImageEnds[0];
            const std::string what = std::string(row.what) + (sound ? ", sound" : ", picture");
            // A refused range reads as 0 for both start and end, even if only one of them was
            // wrong.
            EXPECT_EQ(start, row.there ? row.start : 0) << what;
            EXPECT_EQ(end, row.there ? row.end : 0) << what;
            // An item that is there is copied out, empty or not; one that is not gives nothing.
            QFile::remove(TempPath("x.pic"));
            QString copied;
            if (sound) {
                copied = LoadImbeddedSound(path, positions, 0, Temp.path(), exiting);
            } else if (LoadImbeddedImage(path, positions, 0, TempPath("x.pic"), exiting)) {
                copied = TempPath("x.pic");
            }
            EXPECT_EQ(!copied.isEmpty(), row.there) << what;
            if (row.there) {
                // For 1 to 2 this is mid(0, 1), the single byte "0"; for 11 to 11 it is mid(10,
                // 0), an empty file that must still be written.
                EXPECT_EQ(ReadFile(copied), QByteArray("0123456789").mid(row.start - 1, row.end - row.start)) << what;
            }
        }
    }
}

// The writer's empty items come back as empty items: a picture of 0 bytes and a sound that is not
// there both stored with start = end.
TEST_F(ShowFileTest, EmptyItemsReadBackAsEmptyItems) {
    const QString out = TempPath("show.scr");
    WriteSCR(Bytes("program", 100, 'X'), {Item(Bytes("empty.jpg", 0, 'p'), TempPath("gone.wav")), Item(Bytes("p.jpg", 10, 'p'), {})},
             1, out, Written);
    Brindlewick::SlideTable slides;
    Brindlewick::PositionTables positions;
    ASSERT_TRUE(ReadSCR(out, slides, positions));
    // Nothing was stored for the empty picture or the missing sound, so both stay at 101, right
    // behind the 100 byte program, and the second item's picture starts there too.
    EXPECT_EQ(positions.ImageStarts[0], 101);
    EXPECT_EQ(positions.ImageEnds[0], 101);
    EXPECT_EQ(positions.SoundStarts[0], 101);
    EXPECT_EQ(positions.SoundEnds[0], 101);
    // The type is taken from the sound's name, so it is kept although the file was not there.
    EXPECT_EQ(positions.SoundExtensions[0], "wav");
    EXPECT_EQ(positions.ImageStarts[1], 101);
    EXPECT_EQ(positions.ImageEnds[1], 101 + 1025);
    const qint16 exiting = 0;
    // An empty picture counts as loaded and gives a file of 0 bytes; false is kept for items that
    // have no picture.
    EXPECT_TRUE(LoadImbeddedImage(out, positions, 0, TempPath("x.pic"), exiting));
    EXPECT_EQ(QFileInfo(TempPath("x.pic")).size(), 0);
    const QString sound = LoadImbeddedSound(out, positions, 0, Temp.path(), exiting);
    EXPECT_EQ(QFileInfo(sound).fileName(), "Glimmerhaven.wav");
    EXPECT_EQ(QFileInfo(sound).size(), 0);
}

TEST_F(ShowFileTest, DamagedFilesGiveNoPictureAndNoCrash) {
    Brindlewick::SlideTable slides;
    Brindlewick::PositionTables positions;
    // No show data at all.
    EXPECT_FALSE(ReadSCR(Bytes("plain", 5000, 'x'), slides, positions));
    // Five bytes are fewer than a trailer, so looking 34 bytes back from the end must not go
    // before the file's start.
    EXPECT_FALSE(ReadSCR(Bytes("tiny", 5, 'x'), slides, positions));
    // Puts a well-formed trailer with freely chosen numbers behind any body, so the file passes
    // for a show and the reader goes on to its directory.
    const auto show = [&](const QByteArray& body, qint64 d, qint64 n) {
        const QString path = TempPath("damaged.scr");
        WriteFile(path, body + ShowLayout::Trailer(d, n));
        return path;
    };
    // The directory outside the file.
    EXPECT_THROW(ReadSCR(show("xxxx", 99999, 1), slides, positions), PlatformError);
    // Positions outside the file and an end before its start: no picture, no sound.
    const QByteArray body = "0123456789 1 \r\n 5 \r\n 99999 \r\n\r\n\r\n 9 \r\n 3 \r\nwav\r\n";
    // The directory follows the ten data bytes at 11. Its picture runs from 5 to 99999, past the
    // end of the file, and its sound from 9 back to 3.
    const QString path = show(body, 11, 1);
    ASSERT_TRUE(ReadSCR(path, slides, positions));
    // The item itself still counts; only its two ranges are dropped.
    EXPECT_EQ(slides.ImageNames.size(), 1);
    EXPECT_EQ(positions.ImageStarts[0], 0);
    EXPECT_EQ(positions.SoundStarts[0], 0);
    const qint16 exiting = 0;
    EXPECT_FALSE(LoadImbeddedImage(path, positions, 0, TempPath("x.pic"), exiting));
    EXPECT_EQ(LoadImbeddedSound(path, positions, 0, Temp.path(), exiting), "");
    // A count far above 501, with a directory cut short: what could be read stays.
    Brindlewick::SlideTable more;
    // A trailer that promises a directory which then cannot be read throws, whereas a file without
    // show data just returns false.
    EXPECT_THROW(ReadSCR(show("0123456789 1 \r\n 0 \r\n 0 \r\nNormal\r\n", 11, 99999999), more, positions), PlatformError);
    // The count is cut to 501 items, index 0 to 500, and stays in the table although the reading
    // ended with an exception.
    EXPECT_EQ(more.LastSoundIndex, 500);
}

}  // namespace
