/*
 * Checks four small helpers: closing a path with a separator, turning carets into line breaks,
 * reading a registry value as text, and reporting the platform number. The registry tests work on
 * a text file in the user's config folder: Desktop writes a key with its values there, and Read
 * asks GetRegString for one of them. The platform test uses the program's shared startup state and
 * resets it before and after.
 */
#include "core/SharedRoutines.h"

#include "TestSupport.h"
#include "platform/Registry.h"
#include "core/ProgramState.h"

namespace {

// Either kind of slash at the end counts as a separator, so "C:\\" stays as it is. What gets added
// is a forward slash, even to an empty path.
TEST(AddBackslash, AppendsOneSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ann/Pictures", "/home/ann/Pictures/"}, {"/home/ann/Pictures/", "/home/ann/Pictures/"},
        {"C:", "C:/"}, {"C:\\", "C:\\"}, {"", "/"}, {"/", "/"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(AddBackslash(QString::fromLatin1(path)), expected) << path;
}

// Each caret is replaced on its own, so two in a row give two line breaks and the blank line
// between them survives.
TEST(UnModifyComment, CaretsBecomeLineBreaks) {
    EXPECT_EQ(UnModifyComment("Hello^World"), "Hello\r\nWorld");
    EXPECT_EQ(UnModifyComment("^^"), "\r\n\r\n");
    EXPECT_EQ(UnModifyComment(""), "");
    EXPECT_EQ(UnModifyComment(QStringLiteral("Café, à^bientôt")), QStringLiteral("Café, à\r\nbientôt"));
}

// A test that calls neither Desktop nor WriteFile runs without the file, which is how the missing
// file is tried.
class GetRegStringTest : public IsolatedTest {
protected:
    // Puts the key's header in front, so the body holds only name=value lines.
    void Desktop(const QByteArray& body) { WriteFile(Registry::StandInFile(), "[Control Panel\\Desktop]\n" + body); }
    // The defaults are the root and key that Desktop writes to; the tests pass others to see a
    // lookup fail.
    QString Read(const char* name, quint32 root = Registry::HKeyCurrentUser, const char* key = "Control Panel\\Desktop") {
        return GetRegString(root, QString::fromLatin1(key), QString::fromLatin1(name));
    }
};

TEST_F(GetRegStringTest, StandInFileIsPerUser) {
    EXPECT_EQ(Registry::StandInFile(), ConfigFolder() + "/Glimmerhaven/desktop.conf");
}

// A dword is read as hexadecimal and returned as three characters of decimal text, filled with
// zeros on the left: 1 gives "001", and 4d2 is 1234, cut to "123". A dword that cannot be read
// comes back as the text it is. A text too long for the buffer gives nothing at all and not its
// first part.
TEST_F(GetRegStringTest, ValuesReadByTheRegistryRules) {
    Desktop("ScreenSaveUsePassword=dword:00000001\n"
            "Zero=dword:00000000\n"
            "Big=dword:000004d2\n"
            "Huge=dword:01000001\n"
            "Text=1\n"
            "Empty=\n"
            "Quoted=\"  spaced  \"\n"
            "Long=" + QByteArray(300, 'x') + "\n"
            "Edge=" + QByteArray(254, 'y') + "\n"
            "TooLong=" + QByteArray(255, 'z') + "\n"
            "BadDword=dword:xyz\n");
    EXPECT_EQ(Read("ScreenSaveUsePassword"), "001");
    EXPECT_EQ(Read("screensaveusepassword"), "001");  // names ignore letter case
    EXPECT_EQ(Read("Zero"), "000");
    EXPECT_EQ(Read("Big"), "123");   // 1234: three characters of its text
    EXPECT_EQ(Read("Huge"), "167");  // 16777217 through single precision: 16777216
    EXPECT_EQ(Read("Text"), "1");
    EXPECT_EQ(Read("Empty"), "");
    EXPECT_EQ(Read("Quoted"), "  spaced  ");
    EXPECT_EQ(Read("Long"), "");
    EXPECT_EQ(Read("Edge"), QString(254, 'y'));  // 254 characters and the zero fill the 255 bytes
    EXPECT_EQ(Read("TooLong"), "");
    EXPECT_EQ(Read("BadDword"), "dword:xyz");
    EXPECT_EQ(Read("Missing"), "");
    EXPECT_EQ(Read("ScreenSaveUsePassword", Registry::HKeyCurrentUser, "control panel\\desktop"), "001");
    EXPECT_EQ(Read("ScreenSaveUsePassword", Registry::HKeyCurrentUser, "Control Panel\\Other"), "");
}

// The key path as users copy it: with one backslash, as the README has it, or with two, as an
// older manual page printed it; both turn the password switch on.
TEST_F(GetRegStringTest, KeyPathWithADoubledBackslashIsTheSameKey) {
    // Each pair of backslashes in these literals is one in the file, so the second header holds
    // two. A forward slash or no separator at all names another key.
    const struct {
        const char* header;
        const char* expected;
    } cases[] = {
        {"[Control Panel\\Desktop]", "001"},
        {"[Control Panel\\\\Desktop]", "001"},
        {"[ control panel\\\\desktop ]", "001"},
        {"[Control Panel/Desktop]", ""},
        {"[Control PanelDesktop]", ""},
        {"[Control Panel\\\\Other]", ""},
    };
    for (const auto& c : cases) {
        WriteFile(Registry::StandInFile(), QByteArray(c.header) + "\nScreenSaveUsePassword=dword:00000001\n");
        EXPECT_EQ(Read("ScreenSaveUsePassword"), c.expected) << c.header;
    }
}

// Two roots below the range and one just past its end are refused. HKeyClassesRoot lies inside it,
// so there the empty result comes from the key that is not found.
TEST_F(GetRegStringTest, RootsOutsideThePredefinedRangeGiveNothing) {
    Desktop("ScreenSaveUsePassword=dword:00000001\n");
    EXPECT_EQ(Read("ScreenSaveUsePassword", 0), "");
    EXPECT_EQ(Read("ScreenSaveUsePassword", 0x7FFFFFFF), "");
    EXPECT_EQ(Read("ScreenSaveUsePassword", Registry::HKeyDynData + 1), "");
    EXPECT_EQ(Read("ScreenSaveUsePassword", Registry::HKeyClassesRoot), "");  // no such key there
}

TEST_F(GetRegStringTest, MissingStandInFileGivesNothing) { EXPECT_EQ(Read("ScreenSaveUsePassword"), ""); }

TEST(GetPlatformId, ReportsTheFamilyThatAsksForThePassword) {
    // Startup is shared by the whole process, so the test starts from a reset state and leaves one
    // behind.
    Brindlewick::Reset();
    GetPlatformId(Brindlewick::Startup);
    EXPECT_EQ(Brindlewick::Startup.PlatformId, 1);
    Brindlewick::Reset();
}

}  // namespace
