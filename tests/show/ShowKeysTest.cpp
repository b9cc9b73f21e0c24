// The keys that move through the show: next and previous at once, a held slide, every other key
// ending the show, the setting that turns them off, and the password prompt's keys.
#include "show/HostedScreen.h"
#include "show/MainForm.h"
#include "show/ShowKeys.h"

#include "FakeMediaPlayer.h"
#include "ProgramShow.h"
#include "TestSupport.h"
#include "config/Settings.h"
#include "core/ProgramState.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>

namespace {

TEST(ShowKeysFor, WhatEachKeyDoes) {
    using A = ShowKeys::Action;
    const struct {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        bool Password;
        A Expected;
    } cases[] = {
        {Qt::Key_Right, Qt::NoModifier, false, A::Next},       {Qt::Key_PageDown, Qt::NoModifier, false, A::Next},
        {Qt::Key_Left, Qt::NoModifier, false, A::Previous},    {Qt::Key_PageUp, Qt::NoModifier, false, A::Previous},
        {Qt::Key_Right, Qt::KeypadModifier, false, A::Next},   {Qt::Key_Right, Qt::ShiftModifier, true, A::Next},
        {Qt::Key_Pause, Qt::NoModifier, false, A::Pause},      {Qt::Key_Pause, Qt::NoModifier, true, A::Pause},
        {Qt::Key_P, Qt::NoModifier, false, A::Pause},          {Qt::Key_P, Qt::ShiftModifier, false, A::Pause},
        {Qt::Key_P, Qt::NoModifier, true, A::Ends},            // the password's first character
        {Qt::Key_Right, Qt::ControlModifier, false, A::Ends},  {Qt::Key_Left, Qt::AltModifier, false, A::Ends},
        {Qt::Key_A, Qt::NoModifier, false, A::Ends},           {Qt::Key_Space, Qt::NoModifier, false, A::Ends},
        {Qt::Key_Escape, Qt::NoModifier, false, A::Ends},      {Qt::Key_Shift, Qt::ShiftModifier, false, A::Ends},
        {Qt::Key_Up, Qt::NoModifier, false, A::Ends},          {Qt::Key_Return, Qt::NoModifier, false, A::Ends},
    };
    for (const auto& c : cases) {
        const QKeyEvent key(QEvent::KeyPress, c.Key, c.Modifiers);
        EXPECT_EQ(ShowKeys::For(key, c.Password), c.Expected) << QKeySequence(c.Key).toString().toStdString() << " "
                                                              << int(c.Modifiers) << " password " << c.Password;
    }
}

class ShowKeysTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        UsePrivateRuntimeFolder();
        Brindlewick::Seed(5);
        Brindlewick::Settings.AllImages = 1;
        Brindlewick::Settings.ImagePath = TempPath("pictures/");
        Brindlewick::Settings.DissolveDelay = 0;
        Brindlewick::Settings.DissolveType = QStringLiteral("Normal");
        FillDissolveNames(Brindlewick::Dissolve);
        QDir().mkpath(TempPath("pictures"));
    }
    void TearDown() override {
        Form.reset();
        IsolatedTest::TearDown();
    }
    // Pictures a.bmp, b.bmp, ... of these colours.
    void Pictures(const QList<QColor>& colours) {
        Colours = colours;
        for (int i = 0; i < colours.size(); ++i) {
            QImage image(160, 120, QImage::Format_RGB32);
            image.fill(colours[i]);
            ASSERT_TRUE(image.save(TempPath(QStringLiteral("pictures/%1.bmp").arg(QChar('a' + i)))));
        }
    }
    MainForm& Open(bool hosted = false) {
        MainForm::Services services;
        auto player = std::make_unique<FakeMediaPlayer>();
        Player = player.get();
        services.Player = std::move(player);
        services.Wave = std::make_unique<WaveSound>();
        services.VerifyPassword = [this](QWidget*) {
            ++PasswordAsked;
            if (WhileAsking) WhileAsking();
            return PasswordAnswer;
        };
        services.SecondsSinceMidnight = [] { return 3600.0; };
        services.EndProgram = [this] { ++Ended; };
        services.CannotLock = [] {};
        if (hosted) services.Screen = HostedScreen::In(0);
        Form = std::make_unique<MainForm>(ProgramShow(), std::move(services));
        Form->Form_Load();
        return *Form;
    }
    // A key pressed on the show, and the events it leads to handled.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}, QWidget* on = nullptr) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(on ? on : Form.get(), &event);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    QColor Centre() const {
        MainForm& form = *Form;
        return form.Picture1->isVisible() ? form.Picture1->Surface().pixelColor(form.Picture1->width() / 2, form.Picture1->height() / 2)
                                          : form.FormImage.pixelColor(form.width() / 2, form.height() / 2);
    }
    // The slide on the screen, by its picture's colour.
    int Shown() const { return int(Colours.indexOf(Centre())); }

    std::unique_ptr<MainForm> Form;
    QList<QColor> Colours;
    FakeMediaPlayer* Player = nullptr;
    int Ended = 0;
    int PasswordAsked = 0;
    bool PasswordAnswer = false;
    std::function<void()> WhileAsking;
};

TEST_F(ShowKeysTest, RightAndPageDownShowTheNextSlideAtOnceAndTheIntervalStartsAfresh) {
    Pictures({Qt::red, Qt::green, Qt::blue});
    Brindlewick::Settings.ImageInterval = 60;
    MainForm& form = Open();
    EXPECT_EQ(Shown(), -1);  // nothing before the first interval ends
    Press(Qt::Key_Right);
    EXPECT_EQ(Shown(), 0);
    Press(Qt::Key_PageDown);
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(form.Timer1.isActive());
    EXPECT_GT(form.Timer1.remainingTime(), 59000);
    // On the picture, as on the window.
    Press(Qt::Key_Right, Qt::NoModifier, {}, form.Picture1);
    EXPECT_EQ(Shown(), 2);
    Press(Qt::Key_Right);
    EXPECT_EQ(Shown(), 0);  // wraps as the timer does
    EXPECT_EQ(Ended, 0);
    EXPECT_EQ(Brindlewick::Slides.CurrentImage, 0);
    EXPECT_EQ(form.Label2->text(), "Dissolve=Normal");
}

TEST_F(ShowKeysTest, LeftAndPageUpGoBackThroughARandomOrderAndRightComesBack) {
    Pictures({Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::white, Qt::gray});
    Brindlewick::Settings.ImageOrderRandom = 1;
    MainForm& form = Open();
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        form.LoadImage();
        shown.push_back(Shown());
        ASSERT_GE(shown.back(), 0);
    }
    ASSERT_NE(shown, (std::vector<int>{0, 1, 2, 3, 4, 5}));  // random, not the list's order
    std::vector<int> back;
    for (int i = 0; i < 5; ++i) {
        Press(i % 2 ? Qt::Key_PageUp : Qt::Key_Left);
        back.push_back(Shown());
    }
    EXPECT_EQ(back, (std::vector<int>{shown[4], shown[3], shown[2], shown[1], shown[0]}));
    Press(Qt::Key_Left);  // nothing before the first slide: it stays
    EXPECT_EQ(Shown(), shown[0]);
    std::vector<int> again;
    for (int i = 0; i < 5; ++i) {
        Press(Qt::Key_Right);
        again.push_back(Shown());
    }
    EXPECT_EQ(again, (std::vector<int>{shown[1], shown[2], shown[3], shown[4], shown[5]}));
    // The timer goes on from there too.
    form.LoadImage();
    EXPECT_GE(Shown(), 0);
    Press(Qt::Key_Left);
    EXPECT_EQ(Shown(), shown[5]);
    EXPECT_EQ(Ended, 0);
}

TEST_F(ShowKeysTest, PauseHoldsTheSlideAcrossIntervalsWithAMarkUntilPressedAgain) {
    Pictures({Qt::red, Qt::green, Qt::blue});
    MainForm& form = Open();
    form.Timer1.setInterval(50);
    form.Timer1.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown() == 0; }, 5000));
    Press(Qt::Key_Pause);
    const int held = Shown();
    EXPECT_TRUE(form.Keys->Held());
    EXPECT_FALSE(form.Timer1.isActive());
    ASSERT_TRUE(form.Keys->Mark()->isVisible());
    // The mark: two white bars on a dark square, in the top right corner.
    const QRect mark = form.Keys->Mark()->geometry();
    EXPECT_EQ(mark.right(), form.width() - 17);
    EXPECT_EQ(mark.top(), 16);
    const QImage shot = form.grab().toImage();
    EXPECT_EQ(shot.pixelColor(mark.topLeft() + QPoint(14, 20)), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(mark.topLeft() + QPoint(20, 20)), QColor(64, 64, 64));
    QTest::qWait(200);  // four intervals
    EXPECT_EQ(Shown(), held);
    // A key that moves on shows the next slide, and the show stays held.
    Press(Qt::Key_Right);
    EXPECT_EQ(Shown(), (held + 1) % 3);
    QTest::qWait(200);
    EXPECT_EQ(Shown(), (held + 1) % 3);
    EXPECT_FALSE(form.Timer1.isActive());
    // Released: the interval starts afresh, and the show goes on.
    Press(Qt::Key_P, Qt::NoModifier, "p");
    EXPECT_FALSE(form.Keys->Held());
    EXPECT_FALSE(form.Keys->Mark()->isVisible());
    EXPECT_TRUE(form.Timer1.isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown() == (held + 2) % 3; }, 5000));
    EXPECT_EQ(Ended, 0);
}

TEST_F(ShowKeysTest, EveryOtherKeyEndsTheShow) {
    Pictures({Qt::red, Qt::green});
    const struct {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Text;
    } keys[] = {{Qt::Key_A, Qt::NoModifier, "a"},       {Qt::Key_Space, Qt::NoModifier, " "},
                {Qt::Key_Escape, Qt::NoModifier, ""},   {Qt::Key_Shift, Qt::ShiftModifier, ""},
                {Qt::Key_Right, Qt::ControlModifier, ""}, {Qt::Key_Down, Qt::NoModifier, ""}};
    for (const auto& key : keys) {
        Ended = 0;
        Open();
        Press(key.Key, key.Modifiers, QString::fromLatin1(key.Text));
        EXPECT_EQ(Ended, 1) << key.Key;
    }
}

// Off, and in a daemon's window, every key ends the show as it always did.
TEST_F(ShowKeysTest, OffTheArrowsAndPauseEndTheShowToo) {
    Pictures({Qt::red, Qt::green});
    for (const bool hosted : {false, true}) {
        Brindlewick::Settings.ShowKeys = hosted ? 1 : 0;
        for (const int key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Pause, Qt::Key_P, Qt::Key_PageDown}) {
            Ended = 0;
            MainForm& form = Open(hosted);
            EXPECT_FALSE(form.Keys->On);
            Press(key);
            EXPECT_EQ(Ended, 1) << key << " hosted " << hosted;
            EXPECT_FALSE(form.Keys->Held());
        }
    }
}

TEST_F(ShowKeysTest, WithThePasswordTheArrowsMoveOnPAsksAndThePromptHasTheKeys) {
    WriteFile(Registry::StandInFile(), "[Control Panel\\Desktop]\nScreenSaveUsePassword=dword:00000001\n");
    Pictures({Qt::red, Qt::green, Qt::blue});
    MainForm& form = Open();
    ASSERT_TRUE(form.PasswordApplies());
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(PasswordAsked, 0);
    Press(Qt::Key_Pause);  // Pause holds also with the password
    EXPECT_TRUE(form.Keys->Held());
    Press(Qt::Key_Pause);
    // P is the first letter of a password: the prompt comes, and while it asks, the keys are its
    // own (the show neither moves on nor is held).
    WhileAsking = [&] {
        Press(Qt::Key_Right);
        Press(Qt::Key_Pause);
        Press(Qt::Key_Left);
    };
    Press(Qt::Key_P, Qt::NoModifier, "p");
    EXPECT_EQ(PasswordAsked, 1);
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(form.Keys->Held());
    EXPECT_EQ(Ended, 0);  // answered wrongly: the show goes on
    WhileAsking = nullptr;
    Press(Qt::Key_Left);
    EXPECT_EQ(Shown(), 0);
    PasswordAnswer = true;
    Press(Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(PasswordAsked, 2);
    EXPECT_EQ(Ended, 1);
}

// In sound mode 2 a slide stays while its sound plays, unless a key moves on; the slide a key
// goes to starts its own sound.
TEST_F(ShowKeysTest, SoundModeTwoFollowsTheSoundUnlessAKeyMovesOn) {
    Pictures({Qt::red, Qt::green});
    WriteFile(TempPath("pictures/show.txt"), "SOUNDSYNC=2\r\nIMAGE=a.bmp\r\nSOUND=one.wav\r\nIMAGE=b.bmp\r\nSOUND=two.wav\r\n");
    Brindlewick::Settings.AllImages = 0;
    Brindlewick::Settings.ImageListFile = QStringLiteral("show.txt");
    MainForm& form = Open();
    form.LoadImage();
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(Player->State, MediaPlayerControl::Playing);
    form.LoadImage();  // the sound plays: the slide stays
    EXPECT_EQ(Shown(), 0);
    Press(Qt::Key_Right);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(Player->Name, TempPath("pictures/two.wav"));
    EXPECT_EQ(Player->Calls.last(), "play");
    Press(Qt::Key_Left);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(Player->Name, TempPath("pictures/one.wav"));
    EXPECT_EQ(form.Timer1.interval(), 500);
    EXPECT_TRUE(form.Timer1.isActive());
}

}  // namespace
