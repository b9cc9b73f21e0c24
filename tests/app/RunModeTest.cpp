/*
 * Checks how the start of the program turns a command line into a run mode. The readers of the
 * line (switch, window number, lock word, daemon's options, early cover) are tried against tables
 * of inputs, and DispatchTest sends whole lines through Main with handlers that note which of them
 * was called. Main leaves its results in the state of Brindlewick, shared by the whole process, so
 * tests reset it where leftovers could mislead. The last test covers the random numbers.
 */
#include "app/RunMode.h"

#include "TestSupport.h"
#include "core/ProgramState.h"
#include "app/Main.h"

#include <QWindow>

#include <vector>

namespace {

TEST(RunMode, SwitchIsTheFirstTwoCharactersInUpperCase) {
    // An empty line counts as /C. Otherwise the characters are cut off and raised to upper case
    // without a check, so -s becomes -S and is left for Main to turn down.
    const std::pair<const char*, const char*> cases[] = {
        {"", "/C"}, {"/c:1234", "/C"}, {"/s", "/S"}, {"/S", "/S"}, {"/p 1234", "/P"}, {"/a 77", "/A"},
        {"-s", "-S"}, {"/X", "/X"}, {"S", "S"}, {"/scr", "/S"},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(SwitchOf(QString::fromLatin1(line)), expected) << line;
}

TEST(RunMode, WindowHandleIsReadLeniently) {
    // The number starts after the two-character switch, with or without blanks, and ends at the
    // first character that is no digit: 77abc gives 77 and 12.5 gives 12. No digits give 0, and a
    // number too large stops at 2147483647 instead of wrapping round.
    const std::pair<const char*, quint32> cases[] = {
        {"/p 1234", 1234}, {"/P", 0}, {"/P1234", 1234}, {"/p  77abc", 77}, {"/p abc", 0}, {"/a 12.5", 12},
        {"/p 99999999999", 2147483647u},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(WindowHandleOf(QString::fromLatin1(line)), expected) << line;
}

TEST(RunMode, LockIsAskedForByItsOwnWord) {
    // The word counts after the switch, which is the first two characters whatever they are. So
    // /S--lock asks for the lock, but a bare --lock does not: its two dashes are taken as the
    // switch.
    const std::pair<const char*, bool> cases[] = {
        {"/S --lock", true}, {"/s  --lock ", true}, {"/S --lock --other", true}, {"/S", false},
        {"/S --locked", false}, {"/S -lock", false}, {"--lock", false}, {"/S--lock", true},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(LockRequestedBy(QString::fromLatin1(line)), expected) << line;
}

class StandAloneTest : public IsolatedTest {};

TEST_F(StandAloneTest, MarkerAtTheEndOfTheFile) {
    // The marker is twelve letters with CR LF, 14 bytes, and has to end the file in exactly this
    // spelling. -1 means yes and 0 means no.
    const std::pair<QByteArray, qint16> cases[] = {
        {QByteArray(5000, '\x7f') + "Glimmerhaven\r\n", -1},
        {"Glimmerhaven\r\n", -1},                          // exactly 14 bytes
        {"limmerhaven\r\n", 0},                            // 13 bytes
        {"", 0},
        {QByteArray(100, 'a') + "GLIMMERHAVEN\r\n", 0},     // other letter case
        {QByteArray(100, 'a') + "glimmerhaven\r\n", 0},
        {QByteArray(100, 'a') + "Glimmerhaven\r\nX", 0},    // marker not at the very end
        {QByteArray(100, 'a') + "Glimmerhavex\r\n", 0},
    };
    int i = 0;
    for (const auto& [bytes, expected] : cases) {
        const QString path = TempPath(QStringLiteral("show%1.scr").arg(i++));
        WriteFile(path, bytes);
        EXPECT_EQ(IsStandAloneFile(path), expected) << bytes.right(20).toStdString();
    }
    EXPECT_EQ(IsStandAloneFile(TempPath(QStringLiteral("missing.scr"))), 0);
    EXPECT_EQ(IsStandAloneFile(Temp.path()), 0);  // a folder
}

TEST_F(StandAloneTest, TestRunnerItselfIsNoShowFile) { EXPECT_EQ(DetermineRunMode(), 0); }

class CheckUniqueTest : public IsolatedTest {};

TEST_F(CheckUniqueTest, FindsAWindowByItsExactCaption) {
    // Mind the result: 0 means that a window was found and -1 that there is none. The window below
    // is not shown; its title is enough to be found.
    EXPECT_EQ(CheckUnique(QStringLiteral("Screen Saver Main Form")), -1);
    QWindow window;
    window.setTitle(QStringLiteral("Screen Saver Main Form"));
    EXPECT_EQ(CheckUnique(QStringLiteral("Screen Saver Main Form")), 0);
    EXPECT_EQ(CheckUnique(QStringLiteral("screen saver main form")), -1);
    EXPECT_EQ(CheckUnique(QStringLiteral("Screen Saver Main")), -1);
}

// Main with recording handlers: which run mode each command line reaches.
class DispatchTest : public IsolatedTest {
protected:
    QString Dispatch(const QString& commandLine) {
        // Stays "none" when Main calls no handler. Each handler asks for the event loop, so the
        // check after the call also proves that Main asks for no loop when nothing was started.
        QString reached = QStringLiteral("none");
        RunModeHandlers handlers;
        handlers.Settings = [&] { reached = "settings"; return RunOutcome{true, 0}; };
        handlers.Show = [&] { reached = "show"; return RunOutcome{true, 0}; };
        handlers.Preview = [&] { reached = "preview"; return RunOutcome{true, 0}; };
        handlers.Hosted = [&] { reached = "hosted"; return RunOutcome{true, 0}; };
        const RunOutcome outcome = Main(commandLine, handlers);
        EXPECT_EQ(outcome.RunEventLoop, reached != "none") << commandLine.toStdString();
        return reached;
    }
};

TEST_F(DispatchTest, EverySwitchReachesItsRunMode) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "settings"}, {"/C", "settings"}, {"/c:1234", "settings"}, {"/s", "show"}, {"/S", "show"},
        {"/p 1234", "preview"}, {"/P", "preview"}, {"/a 5", "none"}, {"-s", "none"}, {"/X", "none"}, {"S", "none"},
    };
    for (const auto& [line, expected] : cases) {
        Brindlewick::Reset();
        EXPECT_EQ(Dispatch(QString::fromLatin1(line)), expected) << line;
    }
}

TEST_F(DispatchTest, PreviewAndPasswordChangeTakeTheWindowNumber) {
    Dispatch(QStringLiteral("/p 1234"));
    EXPECT_EQ(Brindlewick::Startup.ParentHwnd, 1234u);
    Brindlewick::Reset();
    Dispatch(QStringLiteral("/P"));
    EXPECT_EQ(Brindlewick::Startup.ParentHwnd, 0u);
    Brindlewick::Reset();
    // A value other than 0, so that the 0 found afterwards must come from the /A run.
    Brindlewick::Startup.ApiResult = 99;
    Dispatch(QStringLiteral("/A 4321"));
    EXPECT_EQ(Brindlewick::Startup.ParentHwnd, 4321u);
    EXPECT_EQ(Brindlewick::Startup.ApiResult, 0);
}

TEST(RunMode, ScreenSaverDaemonsWindow) {
    // environment is the text of the daemon's window variable, empty for none. Where root is true
    // the window number is 0; a numbered window may be written in hex or decimal, as 0x2a00007 and
    // 1234 show.
    struct Case {
        const char* line;
        const char* environment;
        bool hosted, root;
        quint32 window;
    } cases[] = {
        {"-root", "", true, true, 0},
        {"--root", "", true, true, 0},
        {"-window-id 0x2a00007", "", true, false, 0x2a00007},
        {"--window-id 1234", "", true, false, 1234},
        {"-root", "0x400001", true, false, 0x400001},            // the daemon's own window wins over the root
        {"-window-id 77 -root", "0x400001", true, false, 77},  // and a window named on the line over both
        {"", "0x400001", true, false, 0x400001},                // a module started with no options at all
        {"/S", "0x400001", true, false, 0x400001},
        {"/C", "0x400001", false, false, 0},                    // the product's own switches keep their meaning
        {"/P 99", "0x400001", false, false, 0},
        {"/A 5", "0x400001", false, false, 0},
        {"", "", false, false, 0},
        {"/S", "", false, false, 0},
        {"-s", "", false, false, 0},
        {"-window-id", "", false, false, 0},  // no id after it: nothing to show in
        {"-window-id zz", "", true, true, 0},  // an id that is no number: the root window
    };
    for (const Case& c : cases) {
        const HostRequest r = HostRequestOf(QString::fromLatin1(c.line), QString::fromLatin1(c.environment));
        const std::string what = std::string(c.line) + " / " + c.environment;
        EXPECT_EQ(r.Hosted, c.hosted) << what;
        EXPECT_EQ(r.Root, c.root) << what;
        EXPECT_EQ(r.Window, c.window) << what;
    }
}

// The check made before any library starts, from the arguments as given, covers only where the
// show that follows covers the screens itself: never for another switch, never inside a daemon's
// window (which the full reading of the command line finds).
TEST(RunModeTest, CoverBeforeTheApplicationOnlyForAShowOfItsOwn) {
    struct Case {
        std::vector<const char*> arguments;
        const char* environment;
        bool covers;
    };
    const Case cases[] = {
        {{"/S"}, "", true},
        {{"/s"}, "", true},
        {{"/S", "--lock"}, "", true},
        {{"/Sx"}, "", true},  // the switch is the first two characters
        {{}, "", false},
        {{"/C"}, "", false},
        {{"/P", "123"}, "", false},
        {{"/A"}, "", false},
        {{"S"}, "", false},
        {{"/"}, "", false},
        {{"/", "S"}, "", false},  // "/ S": the switch is "/ "
        {{"/S"}, "0x1234", false},
        {{"/S", "-root"}, "", false},
        {{"/S", "--root"}, "", false},
        {{"/S", "-window-id", "0x99"}, "", false},
        {{"/S", "--window-id", "12"}, "", false},
        {{"/S -root"}, "", false},  // one argument holding two words
        {{"/S", "x-rootless"}, "", false},  // in doubt: no early cover
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"glimmerhaven"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        QStringList words;
        for (const char* word : c.arguments) words.append(QString::fromLatin1(word));
        const QString line = words.join(QLatin1Char(' '));
        EXPECT_EQ(CoversBeforeTheApplication(int(argv.size()), argv.data(), c.environment), c.covers) << line.toStdString();
        // Checked in one direction only: an early cover must agree with the full reading of the
        // line, while a refused one need not, as x-rootless shows.
        if (c.covers) {
            EXPECT_EQ(SwitchOf(line), QStringLiteral("/S")) << line.toStdString();
            EXPECT_FALSE(HostRequestOf(line, QString::fromLatin1(c.environment)).Hosted) << line.toStdString();
        }
    }
    const char* shown[] = {"glimmerhaven", "/S"};
    // A null pointer is what getenv gives for an unset variable; it must count like the empty
    // text.
    EXPECT_TRUE(CoversBeforeTheApplication(2, shown, nullptr));
}

TEST_F(DispatchTest, DaemonsOptionsRunTheShowInTheirWindow) {
    EXPECT_EQ(Dispatch(QStringLiteral("-window-id 0x99")), "hosted");
    EXPECT_EQ(Brindlewick::Startup.ParentHwnd, 0x99u);
    // With the variable set, an empty line runs the show in the daemon's window instead of opening
    // the settings, but /C keeps its meaning. The variable belongs to the whole process, so it is
    // removed for the last check and for the tests that follow.
    qputenv("XSCREENSAVER_WINDOW", "0x1234");
    EXPECT_EQ(Dispatch(QString()), "hosted");
    EXPECT_EQ(Dispatch(QStringLiteral("/C")), "settings");
    qunsetenv("XSCREENSAVER_WINDOW");
    EXPECT_EQ(Dispatch(QString()), "settings");
}

TEST_F(DispatchTest, SecondShowEndsAtOnce) {
    QWindow running;
    // This caption marks a show already running. A second /S then reaches no handler, while the
    // settings may still be opened.
    running.setTitle(QStringLiteral("Screen Saver Main Form"));
    EXPECT_EQ(Dispatch(QStringLiteral("/S")), "none");
    EXPECT_EQ(Dispatch(QStringLiteral("/C")), "settings");
}

TEST_F(DispatchTest, MainLoadsSettingsAndNamesInEveryMode) {
    // Both values lie outside their ranges and are pulled to the nearest end: 500 down to 120 and
    // 5 up to 10. /X reaches no handler, so the loading must be done by Main itself.
    WriteFile(ConfigFolder() + "/Glimmerhaven/Glimmerhaven.conf", "[Settings]\nImageInterval=500\nBlocks=5\n");
    Dispatch(QStringLiteral("/X"));
    EXPECT_EQ(Brindlewick::Settings.ImageInterval, 120);
    EXPECT_EQ(Brindlewick::Settings.Blocks, 10);
    EXPECT_EQ(Brindlewick::Dissolve.DissolveNameCount, 14);
    EXPECT_EQ(Brindlewick::Dissolve.DissolveNames[3], "Top To Bottom");
    EXPECT_EQ(Brindlewick::Startup.StandAloneMode, 0);
    // An inch has 1440 twips, and 1440 / 96 = 15.
    EXPECT_EQ(Brindlewick::Startup.TwipsPerPixelX, 15);  // the offscreen screen has 96 DPI
    EXPECT_EQ(Brindlewick::Startup.TwipsPerPixelY, 15);
}

TEST(Random, UniformOnTheHalfOpenInterval) {
    Brindlewick::Reset();
    // A fixed seed makes the draws repeatable. Among 20000 uniform numbers some are practically
    // certain to fall below 0.01 and above 0.99, and their mean strays from 0.5 by about 0.29 /
    // sqrt(20000) = 0.002, a tenth of the tolerance.
    Brindlewick::Seed(12345);
    double low = 1, high = 0, sum = 0;
    constexpr int Draws = 20000;
    for (int i = 0; i < Draws; ++i) {
        const double r = Brindlewick::Rnd();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        low = std::min(low, r);
        high = std::max(high, r);
        sum += r;
    }
    EXPECT_LT(low, 0.01);
    EXPECT_GT(high, 0.99);
    EXPECT_NEAR(sum / Draws, 0.5, 0.02);
    Brindlewick::Seed(12345);
    const double first = Brindlewick::Rnd();
    Brindlewick::Seed(12345);
    EXPECT_EQ(Brindlewick::Rnd(), first);
    Brindlewick::Reset();
}

}  // namespace
