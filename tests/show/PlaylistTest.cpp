// Building the show's slide table from a folder or a template.
#include "show/Playlist.h"
#include "template/ShowTemplateReader.h"

#include "TestSupport.h"
#include "core/ProgramState.h"

#include <QBuffer>
#include <QUrl>
#include <QDir>
#include <QFile>

namespace {

using Brindlewick::SlideTable;

QByteArray Fixture(const char* name) { return ReadFile(QStringLiteral(GH_FIXTURES "/templates/") + name); }

SlideTable ShowRead(const QByteArray& text, const QString& folder = QStringLiteral("/shows/")) {
    SlideTable slides;
    ReadShowTemplate(text, folder, slides);
    return slides;
}

TEST(ShowTemplate, WorkedExampleInSync2) {
    const auto s = ShowRead(Fixture("harbour-sync2.txt"));
    EXPECT_EQ(s.SoundMode, Brindlewick::SoundMode::Sync2);
    EXPECT_EQ(s.ImageNames, (QStringList{"C:\\Pictures\\harbour.jpg", "C:\\Pictures\\bridge.jpg"}));
    EXPECT_EQ(s.Sounds[0], "C:\\Sounds\\gulls.wav");
    EXPECT_EQ(s.Dissolves[0], "Top To Bottom");
    EXPECT_EQ(s.Comments[0], "Evening at the harbour\r\nThe boats come in\r\n");
    EXPECT_EQ(s.Comments[1], "");
    EXPECT_EQ(s.Sounds[1], "");
    EXPECT_EQ(s.LastSoundIndex, -1);
}

TEST(ShowTemplate, WorkedExampleInAsync) {
    const auto s = ShowRead(Fixture("harbour-async.txt"));
    EXPECT_EQ(s.SoundMode, Brindlewick::SoundMode::Async);
    EXPECT_EQ(s.LastSoundIndex, 0);
    EXPECT_EQ(s.Sounds[0], "C:\\Sounds\\gulls.wav");
    EXPECT_EQ(s.ImageNames.size(), 2);
}

TEST(ShowTemplate, FieldRules) {
    // Lower-case keywords, blanks before a keyword, <...> and [...] lines, # lines shown as comments,
    // commas cutting comments and paths, names the show does not know kept as written.
    const auto s = ShowRead("image=c:\\X.jpg\r\n"
                            "   DISSOLVE=top to bottom\r\n"
                            "# shown\r\n"
                            "Hello, world\r\n"
                            "<b.jpg>\r\n"
                            "[Swirl]\r\n"
                            "IMAGE=/p/a,b.jpg\r\n"
                            "SOUND=s.wav\r\n"
                            "SOUND=t.wav\r\n"
                            "\"quoted, kept\"\r\n");
    EXPECT_EQ(s.SoundMode, Brindlewick::SoundMode::None);
    EXPECT_EQ(s.ImageNames, (QStringList{"c:\\X.jpg", "/shows/b.jpg", "/p/a"}));
    EXPECT_EQ(s.Dissolves[0], "top to bottom");
    EXPECT_EQ(s.Comments[0], "# shown\r\nHello\r\nworld\r\n");
    EXPECT_EQ(s.Dissolves[1], "Swirl");
    // The part of the path after its comma is a comment line; the second sound replaces the first.
    EXPECT_EQ(s.Comments[2], "b.jpg\r\nquoted, kept\r\n");
    EXPECT_EQ(s.Sounds[2], "/shows/t.wav");
}

TEST(ShowTemplate, FieldsBeforeTheFirstSlideAndHeaderLines) {
    const auto s = ShowRead("DISSOLVE=Normal\r\nlost comment\r\nSOUND=/s/lost.wav\r\nsoundsync=1\r\n<a.jpg>\r\n"
                            "SOUNDASYNC\r\nSOUND=/s/1.wav\r\nSOUNDSYNC=2\r\n");
    EXPECT_EQ(s.SoundMode, Brindlewick::SoundMode::Sync2);  // the last header wins
    EXPECT_EQ(s.ImageNames, QStringList{"/shows/a.jpg"});
    EXPECT_EQ(s.Dissolves[0], "");
    EXPECT_EQ(s.Comments[0], "");
    // The sound before the slide is lost; the one read while the mode was Async is the first entry
    // of the sound list, which shares the array with the slides' own sounds.
    EXPECT_EQ(s.Sounds[0], "/s/1.wav");
    EXPECT_EQ(s.LastSoundIndex, 0);
}

TEST(ShowTemplate, AsyncSoundList) {
    const auto s = ShowRead("SOUNDASYNC\r\nSOUND=/s/1.wav\r\nSOUND=2.wav\r\nSOUND=/s/3.wav\r\nIMAGE=/p/a.jpg\r\n");
    EXPECT_EQ(s.SoundMode, Brindlewick::SoundMode::Async);
    EXPECT_EQ(s.LastSoundIndex, 2);
    EXPECT_EQ(s.Sounds[0], "/s/1.wav");
    EXPECT_EQ(s.Sounds[1], "/shows/2.wav");
    EXPECT_EQ(s.Sounds[2], "/s/3.wav");
}

TEST(ShowTemplate, AtMost501SlidesAnd501Sounds) {
    QByteArray text = "SOUNDASYNC\r\n";
    for (int i = 0; i < 600; ++i) text += "SOUND=/s/" + QByteArray::number(i) + ".wav\r\n";
    for (int i = 0; i < 600; ++i) text += "IMAGE=/p/" + QByteArray::number(i) + ".jpg\r\nDISSOLVE=Normal\r\nline\r\n";
    const auto s = ShowRead(text);
    EXPECT_EQ(s.LastSoundIndex, 500);
    EXPECT_EQ(s.Sounds[500], "/s/500.wav");
    ASSERT_EQ(s.ImageNames.size(), 501);
    EXPECT_EQ(s.ImageNames[500], "/p/500.jpg");
    EXPECT_EQ(s.Dissolves[499], "Normal");
    EXPECT_EQ(s.Comments[499], "line\r\n");
    // The 501st slide's own lines come after its image line and are ignored.
    EXPECT_EQ(s.Dissolves[500], "");
    EXPECT_EQ(s.Comments[500], "");
}

TEST(ShowTemplate, NewSlideKeepsAnEarlierTransitionAndSound) {
    // The arrays are cleared only for comments: a slide inherits whatever an earlier load left.
    SlideTable slides;
    slides.Dissolves[0] = "Left To Right";
    slides.Sounds[0] = "/old.wav";
    slides.Comments[0] = "old";
    ReadShowTemplate("IMAGE=/p/a.jpg\r\n", QStringLiteral("/"), slides);
    EXPECT_EQ(slides.Dissolves[0], "Left To Right");
    EXPECT_EQ(slides.Sounds[0], "/old.wav");
    EXPECT_EQ(slides.Comments[0], "");
}

TEST(ShowTemplate, BadInputNeitherCrashesNorHangs) {
    QByteArray garbage;
    for (quint32 i = 0; i < 200000; ++i) garbage += char((i * 104729u) % 256);
    ShowRead(garbage);
    const auto unclosed = ShowRead("IMAGE=/p/a.jpg\r\n\"never closed\r\nIMAGE=/p/b.jpg\r\n");
    EXPECT_EQ(unclosed.ImageNames.size(), 1);
    EXPECT_EQ(unclosed.Comments[0], "never closed\r\nIMAGE=/p/b.jpg\r\n\r\n");
    const auto nul = ShowRead(QByteArray("IMAGE=/p/a\0b.jpg\r\n", 19));
    EXPECT_EQ(nul.ImageNames.value(0), QString::fromUtf8("/p/a\0b.jpg", 10));
    QByteArray many;
    for (int i = 0; i < 1000000; ++i) many += "x\n";
    EXPECT_EQ(ShowRead(many).ImageNames.size(), 0);
}

class LoadFilesTest : public IsolatedTest {
protected:
    SlideTable Load() {
        SlideTable slides;
        Folder = LoadFiles(Settings, slides, Brindlewick::Startup.HelpFile);
        return slides;
    }
    Brindlewick::SettingsState Settings;
    QString Folder;  // the folder the playlist was read from
};

TEST_F(LoadFilesTest, FolderModeListsPatternByPatternInNameOrder) {
    const QString folder = TempPath(QStringLiteral("Pics"));
    for (const char* name : {"b.jpg", "a.gif", "c.bmp", "d.JPEG", "A2.JPG", "e.jpe", "f.WMF", ".hidden.jpg", "g.png",
                             "h.jpeg.txt", "i.WEBP", "j.tif", "k.tiff", "l.png.bak"})
        WriteFile(folder + "/" + name, "x");
    QDir(folder).mkdir(QStringLiteral("sub.jpg"));
    Settings.AllImages = 1;
    Settings.IncludeSubfolders = 0;  // the folder alone, as it always listed
    Settings.ImagePath = folder;  // no trailing separator
    const auto s = Load();
    EXPECT_EQ(Folder, folder + "/");
    EXPECT_EQ(Settings.ImagePath, folder);  // the settings stay as the user left them
    QStringList expected;
    // The classic six, then PNG, WebP and TIFF.
    for (const char* name : {"a.gif", "e.jpe", "A2.JPG", "b.jpg", "c.bmp", "f.WMF", "d.JPEG", "g.png", "i.WEBP", "j.tif", "k.tiff"})
        expected << folder + "/" + name;
    EXPECT_EQ(s.ImageNames, expected);
    EXPECT_EQ(s.Comments[0], "");
    EXPECT_EQ(s.SoundMode, Brindlewick::SoundMode::None);
    EXPECT_EQ(s.LastSoundIndex, -1);
}

TEST_F(LoadFilesTest, AnyNonZeroAllImagesIsFolderMode) {
    WriteFile(TempPath(QStringLiteral("a.gif")), "x");
    Settings.AllImages = -1;
    Settings.ImagePath = Temp.path() + "/";
    EXPECT_EQ(Load().ImageNames.size(), 1);
}

TEST_F(LoadFilesTest, EmptyFolderIsNoError) {
    Settings.AllImages = 1;
    Settings.ImagePath = Temp.path();
    const auto s = Load();
    EXPECT_TRUE(s.ImageNames.isEmpty());
    EXPECT_EQ(s.Comments[0], "");
}

TEST_F(LoadFilesTest, TemplateModeReadsTheTemplateInItsFolder) {
    WriteFile(TempPath(QStringLiteral("show.txt")), "SOUNDSYNC=1\r\nIMAGE=a.jpg\r\nSOUND=s.wav\r\nIMAGE=/x/b.jpg\r\n");
    Settings.AllImages = 0;
    Settings.ImagePath = Temp.path();
    Settings.ImageListFile = QStringLiteral("show.txt");
    const auto s = Load();
    EXPECT_EQ(s.SoundMode, Brindlewick::SoundMode::Sync1);
    EXPECT_EQ(s.ImageNames, (QStringList{Temp.path() + "/a.jpg", "/x/b.jpg"}));
    EXPECT_EQ(s.Sounds[0], Temp.path() + "/s.wav");
}

TEST_F(LoadFilesTest, FailuresLeaveTheProgramTheHelpPageAndTheReason) {
    const QString help = TempPath("doc/Glimmerhaven.html");
    const auto expectFailure = [&](const SlideTable& s, const char* what) {
        EXPECT_TRUE(s.ImageNames.isEmpty()) << what;
        const QStringList lines = s.Comments[0].split(QStringLiteral("\r\n"));
        // The program's own name, no maker's placeholder.
        ASSERT_FALSE(lines.isEmpty()) << what;
        EXPECT_EQ(lines[0], "Glimmerhaven 5.9.1") << what;
        EXPECT_FALSE(s.Comments[0].contains("Brindlewick")) << what;
        if (Brindlewick::Startup.HelpFile.isEmpty()) {
            // No page installed: no address of one.
            ASSERT_EQ(lines.size(), 2) << what;
        } else {
            ASSERT_EQ(lines.size(), 3) << what;
            EXPECT_EQ(lines[1], QUrl::fromLocalFile(help).toString()) << what;
        }
        EXPECT_FALSE(lines.back().isEmpty()) << what;
        EXPECT_FALSE(s.Comments[0].endsWith("\r\n"));
    };
    for (const QString& page : {help, QString()}) {
        Brindlewick::Startup.HelpFile = page;
        Settings.AllImages = 0;
        Settings.ImagePath = Temp.path();
        Settings.ImageListFile = QStringLiteral("missing.txt");
        auto s = Load();
        expectFailure(s, "missing template");
        EXPECT_TRUE(s.Comments[0].split("\r\n").back().contains("missing.txt"));

        Settings.ImageListFile.clear();  // the folder itself cannot be read as a template
        expectFailure(Load(), "no template named");

        Settings.AllImages = 1;
        Settings.ImagePath = TempPath(QStringLiteral("gone"));
        expectFailure(Load(), "missing folder");
    }
}

// The show, in Template Mode with no template to read, shows the pictures of the folder and says
// why in one line on the first slide; a template that is there is read as ever, and a folder that
// is gone still fails.
TEST_F(LoadFilesTest, TheShowWithoutItsTemplateShowsTheFolder) {
    const QString pictures = TempPath("pictures");
    for (const char* name : {"a.jpg", "b.png"}) WriteFile(pictures + "/" + name, "x");
    WriteFile(pictures + "/album/c.gif", "x");
    WriteFile(pictures + "/show.txt", "IMAGE=b.png\r\nThe beach\r\n");
    struct Case {
        const char* what;
        QString path;
        QString listFile;
        QStringList images;
        QString note;  // the first slide's comment
    };
    const Case cases[] = {
        {"no template chosen (a first run of old)", pictures + "/", "", {pictures + "/a.jpg", pictures + "/b.png"},
         "No template chosen: showing the pictures of " + pictures + "/"},
        {"a template that is gone", pictures, "trip.txt", {pictures + "/a.jpg", pictures + "/b.png"},
         "Template not found: " + pictures + "/trip.txt. Showing the pictures of " + pictures + "/"},
        {"a folder chosen as the template", pictures + "/", "album", {pictures + "/album/c.gif"},
         pictures + "/album is a folder, not a template: showing its pictures"},
        {"a template that is there", pictures + "/", "show.txt", {pictures + "/b.png"}, "The beach\r\n"},
    };
    for (const Case& c : cases) {
        Settings.AllImages = 0;
        Settings.ImagePath = c.path;
        Settings.ImageListFile = c.listFile;
        SlideTable s;
        LoadFiles(Settings, s, QString(), MissingTemplate::ShowsFolder);
        EXPECT_EQ(s.ImageNames, c.images) << c.what;
        EXPECT_EQ(s.Comments[0], c.note) << c.what;
        EXPECT_FALSE(s.Comments[0].contains("\n") && c.note.isEmpty()) << c.what;
        // Anything else than the show (the pack tool) still needs the template itself.
        if (c.listFile != "show.txt") {
            EXPECT_TRUE(Load().ImageNames.isEmpty()) << c.what;
        }
    }
    Settings.ImagePath = TempPath("gone");
    Settings.ImageListFile = "show.txt";
    SlideTable s;
    LoadFiles(Settings, s, QString(), MissingTemplate::ShowsFolder);
    EXPECT_TRUE(s.ImageNames.isEmpty());
    EXPECT_TRUE(s.Comments[0].startsWith("Glimmerhaven 5.9.1\r\n")) << s.Comments[0].toStdString();
}

// A picture or a program chosen as the template: the show says so instead of reading its bytes as
// fields (a JPEG's XMP packet would otherwise come out as "File not found: x:xmpmeta ...").
TEST_F(LoadFilesTest, ATemplateThatIsNotTextIsSaidToBeNone) {
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        FourQuarters(16, 16).save(&buffer, "JPG");
    }
    jpeg.insert(20, "<x:xmpmeta xmlns:x='adobe:ns:meta/'>, IMAGE=x:xmpmeta\r\n");
    const struct {
        const char* what;
        QByteArray bytes;
        bool text;
    } cases[] = {
        {"a JPEG", jpeg, false},
        {"a NUL byte", QByteArray("IMAGE=a.jpg\r\n\0\r\n", 16), false},
        {"bytes neither UTF-8 nor Windows-1252", "IMAGE=a.jpg\r\n\x81\x9D\r\n", false},
        {"Windows-1252 text", "IMAGE=caf\xE9.jpg\r\n\x93quoted\x94\r\n", true},
        {"UTF-8 text", "IMAGE=caf\xC3\xA9.jpg\r\n", true},
    };
    for (const auto& c : cases) {
        WriteFile(TempPath("show.txt"), c.bytes);
        Settings.AllImages = 0;
        Settings.ImagePath = Temp.path();
        Settings.ImageListFile = QStringLiteral("show.txt");
        const auto s = Load();
        if (c.text) {
            ASSERT_EQ(s.ImageNames.size(), 1) << c.what;
            EXPECT_EQ(s.ImageNames[0], Temp.path() + QString::fromUtf8("/caf\xC3\xA9.jpg")) << c.what;
        } else {
            EXPECT_TRUE(s.ImageNames.isEmpty()) << c.what;
            EXPECT_EQ(s.Comments[0].split("\r\n").back(), "The template " + TempPath("show.txt") + " is not a text file")
                << c.what;
        }
    }
}

}  // namespace
