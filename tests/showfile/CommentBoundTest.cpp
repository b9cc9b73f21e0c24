// Comments of any length in a template or a show file: every reader keeps the first 64 Ki
// characters of a slide's comment and drops the rest, so no file can hand the show a comment that
// takes long to read or to lay out.
#include "template/TemplateDesignerReader.h"
#include "template/TemplateText.h"
#include "show/Playlist.h"
#include "template/ShowTemplateReader.h"
#include "showfile/ShowReader.h"
#include "showfile/ShowWriter.h"
#include "config/Settings.h"

#include "TestSupport.h"

namespace {

using TemplateText::MaxCommentLength;

// Sends comments longer than the bound along three ways into the program: the show's template
// reading, the designer's template reading, and a show file written and read back. Each must
// return the first 65536 characters and leave the neighbouring slides as they were. The designer
// also reports which items it cut, from which a note for the user is made. The tests share no
// data, and their files lie under TempPath.
class CommentBoundTest : public IsolatedTest {};

TEST_F(CommentBoundTest, TheShowsTemplateReadingKeepsTheFirstPartOfEachComment) {
    struct Case {
        const char* Name;
        QByteArray Comment;
        QString Expected;  // of the first slide
    };
    // The bound counts line ends: 65534 characters and "\r\n" just fit and are kept whole. Short
    // lines of 4 characters fill it after 65536 / 4 = 16384 lines. Once a long line has used it
    // up, its own line end and all later lines are dropped.
    const Case cases[] = {
        {"one line of 5 MB", QByteArray(5 << 20, 'x') + "\r\n", QString(MaxCommentLength, 'x')},
        {"a line just fitting", QByteArray(MaxCommentLength - 2, 'y') + "\r\n",
         QString(MaxCommentLength - 2, 'y') + "\r\n"},
        {"100 000 short lines", QByteArray("ab\r\n").repeated(100000),
         QStringLiteral("ab\r\n").repeated(MaxCommentLength / 4)},
        {"short lines after a long one", QByteArray(MaxCommentLength, 'z') + "\r\nmore\r\nstill more\r\n",
         QString(MaxCommentLength, 'z')},
    };
    for (const Case& c : cases) {
        Brindlewick::SlideTable slides;
        ReadShowTemplate("IMAGE=a.jpg\r\n" + c.Comment + "IMAGE=b.jpg\r\nsecond\r\n", TempPath(""), slides);
        ASSERT_EQ(slides.ImageNames.size(), 2) << c.Name;
        EXPECT_EQ(slides.Comments[0].size(), c.Expected.size()) << c.Name;
        EXPECT_EQ(slides.Comments[0], c.Expected) << c.Name;
        EXPECT_EQ(slides.Comments[1], "second\r\n") << c.Name << ": the next slide keeps its own comment";
    }
}

TEST_F(CommentBoundTest, TheDesignerKeepsTheFirstPartAndNamesTheItemsCut) {
    Brindlewick::DissolveTable names;
    FillDissolveNames(names);
    // The designer joins lines with "^", so 20000 lines of "line" come to about 100000 characters,
    // well past the bound. The third comment is over it by one character, the smallest cut there
    // is.
    const QByteArray text = "IMAGE=a.jpg\r\nshort\r\nIMAGE=b.jpg\r\n" + QByteArray("line\r\n").repeated(20000) +
                            "IMAGE=c.jpg\r\n" + QByteArray(MaxCommentLength + 1, 'c') + "\r\n";
    const DesignerTemplate read = ReadDesignerTemplate(text, TempPath(""), Brindlewick::SoundMode::Sync1, names);
    ASSERT_EQ(read.Items.size(), 3);
    EXPECT_EQ(read.Items[0].Comment, "short");
    EXPECT_EQ(read.Items[1].Comment.size(), MaxCommentLength);
    EXPECT_TRUE(read.Items[1].Comment.startsWith("line^line^"));
    EXPECT_EQ(read.Items[2].Comment, QString(MaxCommentLength, 'c'));
    // These positions count from 0, while the note counts items from 1: 1 and 2 here are items 2
    // and 3 there.
    EXPECT_EQ(read.CutComments, (QList<qsizetype>{1, 2}));
    EXPECT_EQ(CutCommentsNote(read),
              "The comment of item 2 is longer than 65536 characters; the rest of it is left out.\n"
              "The comment of item 3 is longer than 65536 characters; the rest of it is left out.");
    EXPECT_EQ(CutCommentsNote(ReadDesignerTemplate("IMAGE=a.jpg\r\nfine\r\n", TempPath(""), Brindlewick::SoundMode::Sync1, names)),
              QString());
}

TEST_F(CommentBoundTest, AShowFilesCommentIsKeptToTheBoundToo) {
    // A show file written by another tool can carry a comment of any length in its directory.
    WriteFile(TempPath("program"), QByteArray(100, 'X'));
    WriteFile(TempPath("p.jpg"), QByteArray(10, 'p'));
    TemplateItem item;
    item.ImageName = "p.jpg";
    item.ImagePath = TempPath("p.jpg");
    // About 21 million characters, 320 times the bound. The check comes after both writing and
    // reading, on what ReadSCR puts into the slide table.
    item.Comment = QString(20 << 20, 'w');
    Brindlewick::PositionTables positions;
    WriteSCR(TempPath("program"), {item}, 1, TempPath("show.scr"), positions);
    Brindlewick::SlideTable slides;
    ASSERT_TRUE(ReadSCR(TempPath("show.scr"), slides, positions));
    EXPECT_EQ(slides.Comments[0], QString(MaxCommentLength, 'w'));
}

}  // namespace
