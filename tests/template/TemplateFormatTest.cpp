// The designer's reading and writing of templates.
#include "template/TemplateDesignerReader.h"
#include "template/TemplateText.h"
#include "template/TemplateWriter.h"

#include "TestSupport.h"
#include "core/PlatformError.h"
#include "config/Settings.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

// Checks how templates are read, how they are written, and the text rules both rest on. Most tests
// pass bytes through Read and compare the resulting items with ones that Item builds from paths
// alone. The fixture files serve both directions: the reader must understand them and the writer
// must reproduce their bytes. The tests with real files work in a temporary folder, writing with
// WriteTemplate and reading back from the path. The last tests cover decoding, keyword comparison
// and damaged or very large input.
Brindlewick::DissolveTable Names() {
    Brindlewick::DissolveTable table;
    FillDissolveNames(table);
    return table;
}

// The folder given here is what bare names are joined to, so "a.jpg" comes back as "/shows/a.jpg".
// The selected mode holds until a header line in the text replaces it.
DesignerTemplate Read(const QByteArray& text, Brindlewick::SoundMode selected = Brindlewick::SoundMode::Sync1) {
    return ReadDesignerTemplate(text, QStringLiteral("/shows/"), selected, Names());
}

// GH_FIXTURES has to be a string literal, because it is joined to "/templates/" while compiling.
QByteArray Fixture(const char* name) { return ReadFile(QStringLiteral(GH_FIXTURES "/templates/") + name); }

// Takes only paths and derives both names from them, so an expected item cannot hold a name that
// disagrees with its path.
TemplateItem Item(const char* imagePath, const char* soundPath = "", const char* dissolve = "", const char* comment = "") {
    TemplateItem item;
    // Cuts after the last separator of either kind: in "C:\Pictures\harbour.jpg" it stands at 11,
    // so the name starts at 12. Without a separator lastIndexOf gives -1, the cut starts at 0 and
    // the whole text is the name.
    const auto name = [](const QString& path) { return path.mid(qMax(path.lastIndexOf('\\'), path.lastIndexOf('/')) + 1); };
    item.ImagePath = QString::fromLatin1(imagePath);
    item.ImageName = name(item.ImagePath);
    item.SoundPath = QString::fromLatin1(soundPath);
    item.SoundName = name(item.SoundPath);
    item.Dissolve = QString::fromLatin1(dissolve);
    item.Comment = QString::fromLatin1(comment);
    return item;
}

// The "^" stands for a line break within a comment, so this comment takes two lines in a template.
const TemplateItem Harbour = Item("C:\\Pictures\\harbour.jpg", "C:\\Sounds\\gulls.wav", "Top To Bottom",
                                  "Evening at the harbour^The boats come in");
const TemplateItem Bridge = Item("C:\\Pictures\\bridge.jpg");

TEST(DesignerTemplate, WorkedExampleInSync2) {
    const auto t = Read(Fixture("harbour-sync2.txt"));
    // Read selects Sync1 unless told otherwise, so Sync2 can only come from the file's own header.
    EXPECT_EQ(t.SoundMode, Brindlewick::SoundMode::Sync2);
    EXPECT_EQ(t.Items, (TemplateItems{Harbour, Bridge}));
}

TEST(DesignerTemplate, WorkedExampleInAsyncSplitsTheSoundIntoItsOwnItem) {
    const auto t = Read(Fixture("harbour-async.txt"));
    EXPECT_EQ(t.SoundMode, Brindlewick::SoundMode::Async);
    TemplateItem harbourImage = Harbour;
    harbourImage.SoundName.clear();
    harbourImage.SoundPath.clear();
    // Two items become three. The sound comes first, as an item without an image, and the picture
    // keeps its transition and comment.
    EXPECT_EQ(t.Items, (TemplateItems{Item("", "C:\\Sounds\\gulls.wav"), harbourImage, Bridge}));
}

TEST(TemplateWriter, WritesTheWorkedExampleByteForByte) {
    EXPECT_EQ(TemplateFileText({Harbour, Bridge}, Brindlewick::SoundMode::Sync2), Fixture("harbour-sync2.txt"));
    EXPECT_EQ(TemplateFileText({Harbour, Bridge}, Brindlewick::SoundMode::Async), Fixture("harbour-async.txt"));
    // A template without items still has its header line, so its sound mode is not lost.
    EXPECT_EQ(TemplateFileText({}, Brindlewick::SoundMode::Sync1), "SOUNDSYNC=1\r\n");
}

TEST(DesignerTemplate, LineRules) {
    struct Case {
        const char* Name;
        QByteArray Text;
        TemplateItems Expected;
    };
    // Each text is read in Sync1. A DISSOLVE= line with an unknown name is used up: it neither
    // sets a transition nor turns into comment text, and a late header leaves no comment text
    // either.
    const Case cases[] = {
        {"lower-case keywords keep the value's case", "image=c:\\X.jpg\r\nsound=c:\\a.WAV\r\n",
         {Item("c:\\X.jpg", "c:\\a.WAV")}},
        {"empty IMAGE= is an item whose path is the template's folder", "IMAGE=\r\nDISSOLVE=Normal\r\n",
         {[] { auto i = Item("/shows/", "", "Normal"); i.ImageName.clear(); return i; }()}},
        {"lines before the first item are dropped", "SOUND=a.wav\r\nDISSOLVE=Normal\r\nhello\r\nIMAGE=/p/a.jpg\r\n",
         {Item("/p/a.jpg")}},
        {"second SOUND= replaces the first", "IMAGE=/p/a.jpg\r\nSOUND=/s/1.wav\r\nSOUND=/s/2.wav\r\n",
         {Item("/p/a.jpg", "/s/2.wav")}},
        {"comma stays in a comment", "IMAGE=/p/a.jpg\r\nHello, world\r\n", {Item("/p/a.jpg", "", "", "Hello, world")}},
        {"blanks before a keyword make a comment line", "IMAGE=/p/a.jpg\r\n  IMAGE=/p/b.jpg\r\n",
         {Item("/p/a.jpg", "", "", "  IMAGE=/p/b.jpg")}},
        {"# lines are dropped", "IMAGE=/p/a.jpg\r\n# note\r\nkept\r\n", {Item("/p/a.jpg", "", "", "kept")}},
        {"<...> and [...] are comment text here", "IMAGE=/p/a.jpg\r\n<b.jpg>\r\n[Normal]\r\n",
         {Item("/p/a.jpg", "", "", "<b.jpg>^[Normal]")}},
        {"a comment line that looks like a keyword is that keyword", "IMAGE=/p/a.jpg\r\nDISSOLVE=Normal\r\n",
         {Item("/p/a.jpg", "", "Normal")}},
        {"transition names must match exactly", "IMAGE=/p/a.jpg\r\nDISSOLVE=top to bottom\r\nDISSOLVE=Swirl\r\n",
         {Item("/p/a.jpg")}},
        {"empty lines are skipped, so two breaks in a row become one", "IMAGE=/p/a.jpg\r\na\r\n\r\nb\r\n",
         {Item("/p/a.jpg", "", "", "a^b")}},
        {"bare names lie in the template's folder", "IMAGE=a.jpg\r\nSOUND=s.wav\r\n",
         {Item("/shows/a.jpg", "/shows/s.wav")}},
        {"LF alone and CR alone end lines", "IMAGE=/p/a.jpg\nx\ry", {Item("/p/a.jpg", "", "", "x^y")}},
        {"a header after the items", "IMAGE=/p/a.jpg\r\nSOUNDSYNC=2\r\n", {Item("/p/a.jpg")}},
        {"END is an ordinary line", "IMAGE=/p/a.jpg\r\nEND\r\n", {Item("/p/a.jpg", "", "", "END")}},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.Text).Items, c.Expected) << c.Name;
}

TEST(DesignerTemplate, SoundModeRules) {
    // No header: the mode selected before reading stays.
    EXPECT_EQ(Read("IMAGE=/p/a.jpg\r\n", Brindlewick::SoundMode::Sync2).SoundMode, Brindlewick::SoundMode::Sync2);
    // Any letter case selects the mode, and no item is needed.
    EXPECT_EQ(Read("soundasync\r\n").SoundMode, Brindlewick::SoundMode::Async);
    // The header is a whole line; with blanks it is a comment.
    EXPECT_EQ(Read(" SOUNDASYNC\r\n").SoundMode, Brindlewick::SoundMode::Sync1);
    // Each SOUND= line is read with the mode in force at that line.
    const auto t = Read("SOUNDSYNC=1\r\nIMAGE=/p/a.jpg\r\nSOUND=/s/1.wav\r\nSOUNDASYNC\r\nSOUND=/s/2.wav\r\n");
    // The result carries the mode of the last header, not of the first.
    EXPECT_EQ(t.SoundMode, Brindlewick::SoundMode::Async);
    // The picture already has a sound when the second one arrives in Async, so that sound starts
    // an item of its own. In Sync1 it would have replaced "/s/1.wav".
    EXPECT_EQ(t.Items, (TemplateItems{Item("/p/a.jpg", "/s/1.wav"), Item("", "/s/2.wav")}));
    // In Async an image item without a sound takes the next sound.
    EXPECT_EQ(Read("SOUNDASYNC\r\nIMAGE=/p/a.jpg\r\nSOUND=/s/1.wav\r\nSOUND=/s/2.wav\r\n").Items,
              (TemplateItems{Item("/p/a.jpg", "/s/1.wav"), Item("", "/s/2.wav")}));
}

TEST(TemplateWriter, WhatTheWriterDropsFoldsIntoTheItemBefore) {
    // In the Sync modes an item without an image has no IMAGE= line: read again, its sound
    // replaces the previous item's and its comment joins that item's.
    TemplateItem noImage = Item("", "/s/2.wav", "Normal", "c");
    const auto t = Read(TemplateFileText({Item("/p/a.jpg", "/s/1.wav", "", "a"), noImage}, Brindlewick::SoundMode::Sync1));
    // The second item's lines all land on a.jpg: "/s/2.wav" replaces "/s/1.wav", Normal fills the
    // empty transition, and "c" is added to "a" as "a^c".
    EXPECT_EQ(t.Items, (TemplateItems{Item("/p/a.jpg", "/s/2.wav", "Normal", "a^c")}));
    // Two breaks in a row, and breaks at either end, are lost on the way.
    const auto c = Read(TemplateFileText({Item("/p/a.jpg", "", "", "^a^^b^")}, Brindlewick::SoundMode::Sync1));
    // The "^" signs split the text into "", "a", "", "b" and "". The reader skips the empty lines,
    // which leaves "a^b".
    EXPECT_EQ(c.Items.value(0).Comment, "a^b");
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the tests that need the temporary
// folder have a suite name of their own.
class TemplateFileTest : public IsolatedTest {};

TEST_F(TemplateFileTest, RoundTripThroughAFile) {
    const QString path = TempPath(QStringLiteral("trip.txt"));
    const TemplateItems items{Harbour, Bridge, Item("/p/Café, août.jpg", "/s/x.mp3", "Random", "Ünïcödé^line")};
    // Async is left out because Harbour's sound would come back as a separate item and the lists
    // would differ.
    for (const auto mode : {Brindlewick::SoundMode::Sync1, Brindlewick::SoundMode::Sync2}) {
        WriteTemplate(items, mode, path);
        // The folder and the selected mode differ on purpose from what was written. The items
        // match only if full paths ignore the folder, and the mode only if the header overrides
        // the selection.
        const auto t = ReadDesignerTemplateFile(path, QStringLiteral("/elsewhere/"), Brindlewick::SoundMode::Async, Names());
        EXPECT_EQ(t.SoundMode, mode);
        EXPECT_EQ(t.Items, items);
    }
}

TEST_F(TemplateFileTest, SaveReplacesTheFileOnlyWhenTheWholeTextIsWritten) {
    const QString path = TempPath(QStringLiteral("trip.txt"));
    WriteTemplate({Bridge}, Brindlewick::SoundMode::Sync1, path);
    // A second name for the old file: writing in place would change what it holds too.
    const QString second = TempPath(QStringLiteral("old-name.txt"));
    // A hard link shares the old file's content, not its name. If this step fails, the checks
    // below prove nothing, hence the ASSERT.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);
    WriteTemplate({Harbour}, Brindlewick::SoundMode::Sync2, path);
    // The old content survives under the second name only if saving puts a new file in place of
    // the old one.
    EXPECT_EQ(ReadFile(second), TemplateFileText({Bridge}, Brindlewick::SoundMode::Sync1));
    EXPECT_EQ(ReadFile(path), TemplateFileText({Harbour}, Brindlewick::SoundMode::Sync2));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(Temp.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(TemplateFileTest, FailuresReachTheCaller) {
    // The parent folders do not exist, and saving must report that instead of creating them.
    EXPECT_THROW(WriteTemplate({Bridge}, Brindlewick::SoundMode::Sync1, TempPath(QStringLiteral("no/such/dir/t.txt"))),
                 PlatformError);
    // Here the target is itself a folder, which cannot be replaced by a file.
    EXPECT_THROW(WriteTemplate({Bridge}, Brindlewick::SoundMode::Sync1, Temp.path()), PlatformError);
    EXPECT_THROW(ReadDesignerTemplateFile(TempPath(QStringLiteral("missing.txt")), QString(), Brindlewick::SoundMode::Sync1,
                                          Names()),
                 PlatformError);
}

TEST(TemplateText, DecodesUtf8ElseWindows1252) {
    EXPECT_EQ(TemplateText::Decode("plain"), "plain");
    EXPECT_EQ(TemplateText::Decode("Caf\xc3\xa9"), QStringLiteral("Café"));
    // The byte E9 would open a three-byte UTF-8 sequence, but a space follows. The text is
    // therefore not UTF-8, and all of it is read as Windows-1252, where 80 is the euro sign and 93
    // and 94 are the curly quotes.
    EXPECT_EQ(TemplateText::Decode("Caf\xe9 \x80 \x93x\x94"), QStringLiteral("Café € “x”"));
    // Windows-1252 assigns no character to these two bytes, so they become the control characters
    // with the same numbers and are not dropped.
    EXPECT_EQ(TemplateText::Decode("\x81\x8d"), QStringLiteral("\u0081\u008d"));
}

TEST(TemplateText, KeywordsCompareOnlyAsciiLettersCaselessly) {
    using TemplateText::StartsWithKeyword;
    EXPECT_TRUE(StartsWithKeyword(u"iMaGe=x", QLatin1StringView("IMAGE=")));
    // The text is shorter than the keyword, so the comparison must not run past its end.
    EXPECT_FALSE(StartsWithKeyword(u"IMAG", QLatin1StringView("IMAGE=")));
    EXPECT_FALSE(StartsWithKeyword(u"\u0131MAGE=x", QLatin1StringView("IMAGE=")));  // dotless i
    EXPECT_FALSE(StartsWithKeyword(u"\u017fOUND=x", QLatin1StringView("SOUND=")));  // long s
    EXPECT_TRUE(TemplateText::EqualsKeyword(u"soundsync=1", QLatin1StringView("SOUNDSYNC=1")));
    EXPECT_FALSE(TemplateText::EqualsKeyword(u"soundsync=1 ", QLatin1StringView("SOUNDSYNC=1")));
}

// Both readers take the mode of a header line through the one keyword table.
TEST(TemplateText, HeaderLinesSelectTheirSoundMode) {
    using Brindlewick::SoundMode;
    EXPECT_EQ(TemplateText::SoundModeHeader(u"SOUNDSYNC=1"), SoundMode::Sync1);
    EXPECT_EQ(TemplateText::SoundModeHeader(u"soundsync=2"), SoundMode::Sync2);
    EXPECT_EQ(TemplateText::SoundModeHeader(u"SoundAsync"), SoundMode::Async);
    // A header has to match as a whole: an unknown number, a blank at either end or a missing
    // value all give no mode.
    for (const char16_t* other : {u"", u"SOUNDSYNC=3", u"SOUNDSYNC=1 ", u" SOUNDASYNC", u"SOUNDSYNC", u"IMAGE=a.jpg"})
        EXPECT_EQ(TemplateText::SoundModeHeader(other), std::nullopt) << QString::fromUtf16(other).toStdString();
}

TEST(DesignerTemplate, BadInputNeitherCrashesNorLosesTheRest) {
    QByteArray garbage;
    // 7919 is odd, so each run of 256 steps yields every byte value once, line ends and NULs
    // included. The largest product, about 792 million, still fits an int.
    for (int i = 0; i < 100000; ++i) garbage += char((i * 7919) % 256);
    // The result is not looked at; the test is that the call returns.
    Read(garbage);
    // The lengths are given explicitly because a plain C string would end at its first NUL.
    const auto nul = Read(QByteArray(3, '\0') + QByteArray("IMAGE=\0x\r\n", 11));
    EXPECT_EQ(nul.Items.size(), 0);  // the NULs before IMAGE= make it a comment line without an item
    const auto big = Read("IMAGE=/p/a.jpg\r\n" + QByteArray(10 * 1024 * 1024, 'c') + "\r\nIMAGE=/p/b.jpg\r\n");
    // Both items are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(big.Items.size(), 2);
    // A comment is kept to its bound, the rest dropped; the item after it is still read.
    EXPECT_EQ(big.Items[0].Comment, QString(TemplateText::MaxCommentLength, 'c'));
    EXPECT_EQ(big.Items[1].ImagePath, "/p/b.jpg");
    QByteArray many;
    for (int i = 0; i < 100000; ++i) many += "IMAGE=/p/" + QByteArray::number(i) + ".jpg\n";
    EXPECT_EQ(Read(many).Items.size(), 100000);
}

}  // namespace
