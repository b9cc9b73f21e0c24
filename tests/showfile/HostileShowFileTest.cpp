// A real show file damaged in every field of its trailer and directory: the reader never crashes
// and never hands out bytes from outside the show's data (the directory, the trailer, past the end).
#include "showfile/ShowLayout.h"
#include "showfile/ShowReader.h"
#include "showfile/ShowWriter.h"

#include "TestSupport.h"
#include "core/PlatformError.h"

#include <QFileInfo>

#include <functional>

namespace {

// SetUp writes one real show of three items and keeps its bytes in Good. The tests build altered
// copies in memory, with WithTrailer for the last 34 bytes or with DirectoryLines and
// WithDirectory for the text before them, and pass each copy to ExpectHarmless, which writes it
// out, reads it back and checks positions and extracted files.
class HostileShowFileTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        const QString exe = TempPath("program");
        WriteFile(exe, QByteArray(3000, 'X'));
        // A null name leaves both path and name empty, which is how an item without a picture or
        // without a sound is given to the writer.
        const auto item = [this](const char* image, int imageSize, const char* sound, int soundSize) {
            TemplateItem it;
            if (image) {
                it.ImagePath = TempPath(image);
                it.ImageName = image;
                WriteFile(it.ImagePath, QByteArray(imageSize, image[0]));
            }
            if (sound) {
                it.SoundPath = TempPath(sound);
                it.SoundName = sound;
                WriteFile(it.SoundPath, QByteArray(soundSize, sound[0]));
            }
            it.Dissolve = "Normal";
            // The comma makes the writer store this comment as quoted text, so the damage tests
            // also meet that form.
            it.Comment = "a, \"quoted\" comment";
            return it;
        };
        Brindlewick::PositionTables written;
        WriteSCR(exe, {item("p1.jpg", 1500, "s1.wav", 700), item(nullptr, 0, "s2.mp3", 300), item("p3.bmp", 2100, nullptr, 0)},
                 1, TempPath("good.scr"), written);
        Good = ReadFile(TempPath("good.scr"));
        // The trailer opens with the directory's position, eight digits counted from 1. Data is
        // stored in blocks of 1025 bytes, so here it is 3000 + 2050 + 1025 + 1025 + 3075 + 1 =
        // 10176.
        Directory = Good.mid(Good.size() - ShowLayout::TrailerLength, 8).toLongLong();
    }

    // The trailer with other fields; the body as written.
    QByteArray WithTrailer(const QByteArray& d, const QByteArray& n) const {
        // Both fields go in as raw bytes, so they can hold text that is no number. Each must be
        // eight characters long, or the trailer is no longer TrailerLength bytes and
        // ExpectHarmless would take the directory's position from the wrong place.
        return Good.left(Good.size() - ShowLayout::TrailerLength) + d + "\r\n" + n + "\r\nGlimmerhaven\r\n";
    }
    // The directory's text lines (without their ends) and the way back to a file.
    QList<QByteArray> DirectoryLines() const {
        // Directory counts from 1 and mid() from 0, hence the - 1.
        const QByteArray text = Good.mid(Directory - 1, Good.size() - ShowLayout::TrailerLength - (Directory - 1));
        QList<QByteArray> lines = text.split('\n');
        // The text ends in a line end, so split() leaves an empty piece after it that is no line.
        // The chop below takes off the carriage return that splitting at the line feed leaves
        // behind.
        lines.removeLast();
        for (QByteArray& line : lines) line.chop(1);
        return lines;
    }
    QByteArray WithDirectory(const QList<QByteArray>& lines, bool lastLineEnd = true) const {
        QByteArray text;
        for (qsizetype i = 0; i < lines.size(); ++i) text += lines[i] + (i + 1 < lines.size() || lastLineEnd ? "\r\n" : "");
        // The old trailer still fits: the directory starts at the same byte however long the new
        // text is, and the item count stays 3.
        return Good.left(Directory - 1) + text + Good.right(ShowLayout::TrailerLength);
    }

    // Reads a damaged file; whatever it gives must lie in the data before the directory.
    void ExpectHarmless(const QByteArray& bytes, const std::string& what) {
        const QString path = TempPath("hostile.scr");
        WriteFile(path, bytes);
        Brindlewick::SlideTable slides;
        Brindlewick::PositionTables positions;
        try {
            // False means no show was found, so there are no positions to check.
            if (!ReadSCR(path, slides, positions)) return;
        } catch (const PlatformError&) {
            // A damaged directory ends the reading; what was read must still be harmless.
        }
        // The loop indexes the position tables by item, so the count has to be within them first.
        // A failure here leaves only this function, and the caller goes on to its next damaged
        // copy.
        ASSERT_LE(slides.ImageNames.size(), Brindlewick::TableSize) << what;
        // The limit comes from the damaged bytes themselves: the last byte before the trailer or
        // before the stated directory, whichever is earlier. For the good file that is 10175. A
        // field that is no number converts to 0 and gives -1, so no item at all may then be
        // reported.
        const qint64 dataEnd = std::min<qint64>(bytes.size() - ShowLayout::TrailerLength,
                                                bytes.mid(bytes.size() - ShowLayout::TrailerLength, 8).toLongLong() - 1);
        const qint16 exiting = 0;
        for (int i = 0; i < slides.ImageNames.size(); ++i) {
            for (const auto& [starts, ends] : {std::pair{&positions.ImageStarts, &positions.ImageEnds},
                                               std::pair{&positions.SoundStarts, &positions.SoundEnds}}) {
                const qint64 start = (*starts)[size_t(i)], end = (*ends)[size_t(i)];
                // A start of 0 stands for "no picture" or "no sound".
                if (start == 0) continue;
                EXPECT_GE(start, 1) << what << " item " << i;
                EXPECT_LE(start, end) << what << " item " << i;  // start = end: stored empty
                // The end is the position after the last byte, so an empty item right before the
                // directory passes: 10176 - 1 is 10175.
                EXPECT_LE(end - 1, dataEnd) << what << " item " << i;
            }
            if (LoadImbeddedImage(path, positions, i, TempPath("picture.pic"), exiting)) {
                const QByteArray got = ReadFile(TempPath("picture.pic"));
                // Positions count from 1: the first picture starts at 3001 and is compared from
                // index 3000.
                EXPECT_EQ(got, bytes.mid(positions.ImageStarts[size_t(i)] - 1, got.size())) << what;
            }
            const QString sound = LoadImbeddedSound(path, positions, i, Temp.path(), exiting);
            if (!sound.isEmpty()) {
                // The sound's file name takes its extension from the directory, so a damaged type
                // line must not lead out of the temporary folder.
                EXPECT_EQ(QFileInfo(sound).absolutePath(), QFileInfo(Temp.path()).absoluteFilePath()) << what;
            }
        }
    }

    QByteArray Good;
    qint64 Directory = 0;
};

TEST_F(HostileShowFileTest, TheGoodFileReadsWhole) {
    Brindlewick::SlideTable slides;
    Brindlewick::PositionTables positions;
    const QString path = TempPath("good.scr");
    ASSERT_TRUE(ReadSCR(path, slides, positions));
    EXPECT_EQ(slides.ImageNames.size(), 3);
    EXPECT_EQ(slides.Comments[0], "a, \"quoted\" comment");
    ExpectHarmless(Good, "the good file");
}

TEST_F(HostileShowFileTest, DamagedTrailer) {
    const QByteArray d = QByteArray::number(Directory).rightJustified(8, '0');
    const QByteArray n = "00000003";
    // The position of the trailer's first byte, counted from 1.
    const QByteArray last = QByteArray::number(Good.size() - ShowLayout::TrailerLength + 1).rightJustified(8, '0');
    // Each row replaces one trailer field and keeps the other valid. Directory - 800 is 9376,
    // within the third picture's blocks (7101 to 10175). Directory + 7 skips the five bytes of the
    // sound mode line and two of the next, so reading would begin at "001" of " 3001 ".
    const struct {
        const char* what;
        QByteArray d, n;
    } cases[] = {
        {"directory at 0", "00000000", n},
        {"directory past the end", "99999999", n},
        {"directory negative", "-0000001", n},
        {"directory inside the executable", "00001000", n},
        {"directory inside a picture", QByteArray::number(Directory - 800).rightJustified(8, '0'), n},
        {"directory at the trailer", last, n},
        {"directory one line late", QByteArray::number(Directory + 7).rightJustified(8, '0'), n},
        {"directory not a number", "abcdefgh", n},
        {"no items", d, "00000000"},
        {"one item", d, "00000001"},
        {"501 items", d, "00000501"},
        {"100 000 items", d, "00100000"},
        {"a negative count", d, "-0000001"},
        {"a count that is no number", d, "xxxxxxxx"},
    };
    for (const auto& c : cases) ExpectHarmless(WithTrailer(c.d, c.n), c.what);
}

TEST_F(HostileShowFileTest, DamagedDirectoryFields) {
    const QList<QByteArray> lines = DirectoryLines();
    // One line for the sound mode, then seven for each item: picture start and end, transition,
    // comment, sound start and end, sound type.
    ASSERT_EQ(lines.size(), 1 + 3 * 7);
    // The numbers sit around the borders: 2999 is inside the 3000 byte program, 3001 is the first
    // picture's start, Good.size() is the file's last byte, and 99999999999 does not fit 32 bits.
    // The lone quote opens a quoted text that its line does not close.
    const QByteArray values[] = {" -1 ",          " 0 ",          " 99999999999 ",  " 1 ",
                                 " 2999 ",        " 3001 ",       QByteArray(" ") + QByteArray::number(Directory) + " ",
                                 QByteArray(" ") + QByteArray::number(Good.size()) + " ",
                                 QByteArray(" ") + QByteArray::number(Good.size() + 10) + " ",
                                 "",              "\"",           "1e308",          " nan "};
    // Every line of every item, each damaged in every way.
    for (qsizetype line = 0; line < lines.size(); ++line) {
        for (const QByteArray& value : values) {
            QList<QByteArray> damaged = lines;
            damaged[line] = value;
            ExpectHarmless(WithDirectory(damaged), "line " + std::to_string(line) + " = '" + value.toStdString() + "'");
        }
    }
}

TEST_F(HostileShowFileTest, DirectoryRunningIntoTheTrailerOrCutShort) {
    QList<QByteArray> lines = DirectoryLines();
    ExpectHarmless(WithDirectory(lines, false), "no line end after the last line");
    // This drops the third item's sound end and sound type, so the trailer's "00010176" and
    // "00000003" stand where those lines would be.
    lines.removeLast();
    lines.removeLast();
    ExpectHarmless(WithDirectory(lines), "the last item cut short: its fields run into the trailer");
    ExpectHarmless(WithDirectory({}), "no directory at all");
    // A picture whose end lies in the directory: not handed out.
    lines = DirectoryLines();
    lines[2] = QByteArray(" ") + QByteArray::number(Directory + 20) + " ";
    ExpectHarmless(WithDirectory(lines), "the first picture ends inside the directory");
}

}  // namespace
