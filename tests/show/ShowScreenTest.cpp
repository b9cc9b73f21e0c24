// The show window and its screen back end: the window hands itself over in one call, with what the
// settings and the password switch say, and lets go of the screen as it ends.
#include "FolderShowFixture.h"

#include "platform/Registry.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// A back end that records what the show asked of it.
struct RecordingScreen : ScreenBackend {
    struct Record {
        int Taken = 0;
        int Released = 0;
        QWidget* Shown = nullptr;
        ShowParts Parts;
    };
    RecordingScreen(Record& record, bool takesInput, bool grants) : Log(record), Input(takesInput), Grants(grants) {}
    Kind Which() const override { return Input ? Kind::PlainWindows : Kind::HostWindow; }
    bool Take(QWidget& show, const ShowParts& parts) override {
        ++Log.Taken;
        Log.Shown = &show;
        Log.Parts = parts;
        if (!Grants && parts.CannotLock) parts.CannotLock(QStringLiteral("the pointer"));
        return Grants;
    }
    bool TakesInput() const override { return Input; }
    void Release() override { ++Log.Released; }
    Record& Log;
    bool Input, Grants;
};

class ShowScreenTest : public FolderShowFixture {
protected:
    void SetUp() override { SetUpFolderShow(3); }
    MainForm& Open(bool takesInput = true, bool grants = true) {
        MainForm::Services services = QuietServices();
        services.EndProgram = [this] { ++Ended; };
        services.CannotLock = [this](const QString& withheld) { Withheld << withheld; };
        services.Screen = std::make_unique<RecordingScreen>(Log, takesInput, grants);
        MainForm& form = MakeForm(std::move(services));
        form.Form_Load();
        return form;
    }
    static void PasswordSwitch(bool on) {
        if (on)
            WriteFile(Registry::StandInFile(), "[Control Panel\\Desktop]\nScreenSaveUsePassword=dword:00000001\n");
        else
            QFile::remove(Registry::StandInFile());
    }
    RecordingScreen::Record Log;
    QStringList Withheld;
    int Ended = 0;
};

// What the show hands over follows the Screens setting and the password switch; a back end that
// takes no input (a daemon's window) is never asked to lock.
TEST_F(ShowScreenTest, TheShowHandsItsWindowToTheBackEndOnceWithWhatTheSettingsSay) {
    const struct {
        int Screens;
        bool Password, TakesInput;
        bool Locks, Across, EveryScreen;
    } cases[] = {
        {0, false, true, false, false, false}, {0, true, true, true, false, false},  {1, false, true, false, false, true},
        {2, true, true, true, true, false},    {0, true, false, false, false, false}, {2, false, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Screens " << c.Screens << ", password " << c.Password << ", input " << c.TakesInput);
        Form.reset();
        Log = {};
        Brindlewick::Settings.Screens = c.Screens;
        PasswordSwitch(c.Password);
        MainForm& form = Open(c.TakesInput);
        EXPECT_EQ(Log.Taken, 1);
        EXPECT_EQ(Log.Shown, &form);
        EXPECT_EQ(Log.Parts.Locks, c.Locks);
        EXPECT_EQ(Log.Parts.Across, c.Across);
        EXPECT_EQ(bool(Log.Parts.NewScreenWindow), c.EveryScreen);
        EXPECT_TRUE(Log.Parts.Input && Log.Parts.Moved && Log.Parts.Gone);
        // Inside a daemon's window the show asks no password and leaves the pointer alone.
        EXPECT_EQ(form.PasswordApplies(), c.Password && c.TakesInput);
        EXPECT_EQ(form.Pointer.Counter() < 0, c.TakesInput);
        EXPECT_EQ(Log.Released, 0);
    }
    Brindlewick::Settings.Screens = 0;
}

// The screen is let go once as the show ends, by a key or as the daemon's host goes away.
TEST_F(ShowScreenTest, TheScreenIsLetGoOnceAsTheShowEnds) {
    MainForm& form = Open();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&form, &key);
    EXPECT_EQ(Ended, 1);
    EXPECT_EQ(Log.Released, 1);

    Form.reset();
    Log = {};
    Ended = 0;
    Open(false);
    Log.Parts.Gone();  // the host window went away
    Log.Parts.Gone();  // and is reported again: the show has ended already
    EXPECT_EQ(Ended, 1);
    EXPECT_EQ(Log.Released, 1);
}

// A back end that cannot hold the input of a show that locks: nothing is shown and the refusal says
// what was withheld.
TEST_F(ShowScreenTest, ARefusingBackEndLeavesTheShowUnshown) {
    PasswordSwitch(true);
    MainForm& form = Open(true, false);
    EXPECT_EQ(Withheld, QStringList{"the pointer"});
    EXPECT_FALSE(form.Timer1.isActive());
    EXPECT_FALSE(form.Pointer.Counter() < 0);
}

}  // namespace
