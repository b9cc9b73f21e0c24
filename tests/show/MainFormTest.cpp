// The show window on the offscreen platform: input that ends the show, the password check,
// the pointer, the pacing and the clean-up.
#include "show/MainForm.h"

#include "SlideDriving.h"
#include "FakeMediaPlayer.h"
#include "ProgramShow.h"
#include "WholeListing.h"
#include "TestSupport.h"
#include "platform/Registry.h"
#include "platform/ScreenLock.h"
#include "core/ProgramState.h"
#include "config/Settings.h"
#include "widgets/PasswordPrompt.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <malloc.h>
#include <vector>

namespace {

class MainFormTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        UsePrivateRuntimeFolder();
        Brindlewick::Settings.AllImages = 1;
        Brindlewick::Settings.ImagePath = TempPath("pictures");
        QDir().mkpath(TempPath("pictures"));
    }
    void TearDown() override {
        Form.reset();
        IsolatedTest::TearDown();
    }

    MainForm& Open() {
        MainForm::Services services;
        auto player = std::make_unique<FakeMediaPlayer>();
        Player = player.get();
        services.Player = std::move(player);
        auto wave = std::make_unique<RecordingWave>();
        Wave = wave.get();
        services.Wave = std::move(wave);
        services.VerifyPassword = [this](QWidget*, const QString& typed, PasswordCheck::Answer answered) {
            ++PasswordAsked;
            TypedFirst << typed;
            if (WhileAsking) WhileAsking();
            if (AnswerLater) {
                Pending.push_back(std::move(answered));
                return;
            }
            answered(PasswordAnswer);
        };
        services.SecondsSinceMidnight = [this] { return Clock; };
        services.EndProgram = [this] { ++Ended; };
        services.Screen = ScreenBackend::Covering(std::move(Lock));
        services.CannotLock = [this](const QString& withheld) {
            ++Refused;
            Withheld = withheld;
        };
        Form = std::make_unique<MainForm>(ProgramShow(), std::move(services));
        Form->Form_Load();
        // The slides a test counts on are all there before its first tick.
        EXPECT_TRUE(TakeWholeListing(*Form->Pictures));
        return *Form;
    }

    void Move() {
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Form.get(), &move);
    }
    void Key() {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(Form.get(), &key);
    }
    void PasswordSwitchOn() { WriteFile(Registry::StandInFile(), "[Control Panel\\Desktop]\nScreenSaveUsePassword=dword:00000001\n"); }

    std::unique_ptr<MainForm> Form;
    FakeMediaPlayer* Player = nullptr;
    struct RecordingWave : WaveSound {
        void PlaySound(const QString& path) override { Played << path; }
        bool IsPlaying() const override { return false; }
        QStringList Played;
    };
    RecordingWave* Wave = nullptr;
    bool PasswordAnswer = true;
    // A check that answers later, as the prompt does: each question's answer, to give when the test says.
    bool AnswerLater = false;
    std::vector<PasswordCheck::Answer> Pending;
    int PasswordAsked = 0;
    int Ended = 0;
    int Refused = 0;
    QString Withheld;
    QStringList TypedFirst;  // what each password question was handed as typed
    std::function<void()> WhileAsking;
    double Clock = 3600;
    // A desktop where another program keeps the keyboard.
    struct KeyboardHeldElsewhere : ScreenLock {
        bool TakeInput(std::chrono::milliseconds) override { return false; }
    };
    std::unique_ptr<ScreenLock> Lock;
};

TEST_F(MainFormTest, LoadPreparesTheWindow) {
    Brindlewick::Settings.ImageInterval = 90;
    MainForm& form = Open();
    EXPECT_EQ(form.windowTitle(), "Screen Saver Main Form");
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Timer1.isActive());
    EXPECT_EQ(form.Timer1.interval(), 90000);
    EXPECT_FALSE(form.Timer2.isActive());
    EXPECT_EQ(form.Timer2.interval(), 1000);
    EXPECT_LT(form.Pointer.Counter(), -5);
    EXPECT_EQ(form.Label2->text(), "hi!");
    EXPECT_EQ(Brindlewick::Slides.CurrentImage, -1);
    EXPECT_EQ(form.Exiting, 0);
    EXPECT_EQ(form.pctBlank.size(), QSize(64, 64));
    EXPECT_FALSE(form.Image2.IsEmpty());
    EXPECT_FALSE(form.MediaPlayer1->Visible);
}

TEST_F(MainFormTest, SoundModeTwoTicksEveryHalfSecond) {
    WriteFile(TempPath("pictures/show.txt"), "SOUNDSYNC=2\r\nIMAGE=a.jpg\r\n");
    Brindlewick::Settings.AllImages = 0;
    Brindlewick::Settings.ImageListFile = QStringLiteral("show.txt");
    MainForm& form = Open();
    EXPECT_EQ(Brindlewick::Slides.SoundMode, Brindlewick::SoundMode::Sync2);
    EXPECT_EQ(form.Timer1.interval(), 500);
    EXPECT_TRUE(form.MediaPlayer1->AutoRewind);
}

TEST_F(MainFormTest, TheMouseSensitivityThMoveEndsTheShow) {
    Brindlewick::Settings.MouseSensitivity = 10;
    MainForm& form = Open();
    for (int i = 0; i < 9; ++i) Move();
    EXPECT_EQ(Ended, 0);
    EXPECT_EQ(form.Moves.MouseMoves, 9);
    Move();
    EXPECT_EQ(Ended, 1);
    EXPECT_EQ(form.Exiting, -1);
    EXPECT_GT(form.Pointer.Counter(), 5);
}

TEST_F(MainFormTest, IgnoreMouseIgnoresMovesButNotKeys) {
    Brindlewick::Settings.MouseSensitivity = 10;
    Brindlewick::Settings.IgnoreMouse = 1;
    MainForm& form = Open();
    for (int i = 0; i < 100; ++i) Move();
    EXPECT_EQ(Ended, 0);
    EXPECT_EQ(form.Moves.MouseMoves, 0);
    Key();
    EXPECT_EQ(Ended, 1);
}

TEST_F(MainFormTest, ClicksAndKeysEndTheShowAtOnceAlsoOnThePicture) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        Ended = 0;
        MainForm& form = Open();
        QMouseEvent click(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.Picture1, &click);
        EXPECT_EQ(Ended, 1) << type;
    }
    Ended = 0;
    MainForm& form = Open();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QCoreApplication::sendEvent(form.Picture1, &key);
    EXPECT_EQ(Ended, 1);
}

TEST_F(MainFormTest, WrongPasswordKeepsTheShowHidesThePointerAndResetsTheMoves) {
    PasswordSwitchOn();
    Brindlewick::Settings.MouseSensitivity = 10;
    PasswordAnswer = false;
    MainForm& form = Open();
    EXPECT_TRUE(form.PasswordApplies());
    for (int i = 0; i < 10; ++i) Move();
    EXPECT_EQ(PasswordAsked, 1);
    EXPECT_EQ(Ended, 0);
    EXPECT_EQ(form.Exiting, 0);
    EXPECT_EQ(form.Moves.MouseMoves, 0);
    EXPECT_LT(form.Pointer.Counter(), -5);
    EXPECT_TRUE(form.isVisible());
    // Ten further moves are needed; this time the password is right.
    PasswordAnswer = true;
    for (int i = 0; i < 9; ++i) Move();
    EXPECT_EQ(PasswordAsked, 1);
    Move();
    EXPECT_EQ(PasswordAsked, 2);
    EXPECT_EQ(Ended, 1);
}

// A lock that cannot have the keyboard refuses before anything is shown; a show without the
// password switch goes on without it.
TEST_F(MainFormTest, WithoutTheKeyboardOnlyAShowWithoutPasswordGoesOn) {
    const struct {
        bool PasswordSwitch;
        bool Held;
        bool Shown;
    } cases[] = {{true, false, false}, {false, false, true}, {true, true, true}, {false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "password " << c.PasswordSwitch << ", keyboard held elsewhere " << !c.Held);
        Form.reset();
        if (c.PasswordSwitch)
            PasswordSwitchOn();
        else
            QFile::remove(Registry::StandInFile());
        if (!c.Held) Lock = std::make_unique<KeyboardHeldElsewhere>();
        Refused = 0;
        MainForm& form = Open();
        EXPECT_EQ(Refused, c.Shown ? 0 : 1);
        EXPECT_EQ(form.isVisible(), c.Shown);
        EXPECT_EQ(form.Timer1.isActive(), c.Shown);
        EXPECT_EQ(form.Pointer.Counter() < 0, c.Shown);
    }
}

// A close request from the desktop is input: with the password switch it asks for the password,
// and one that comes while the prompt asks changes nothing.
TEST_F(MainFormTest, CloseRequestsAskForThePasswordAndNeverCloseTheOpenPrompt) {
    PasswordSwitchOn();
    PasswordAnswer = false;
    MainForm& form = Open();
    bool closedWhileAsking = true;
    WhileAsking = [this, &form, &closedWhileAsking] {
        if (PasswordAsked > 1) return;  // asked again: that is the fault, not a reason to recurse
        QCloseEvent close;  // the window manager's, while the prompt is up
        QCoreApplication::sendEvent(&form, &close);
        closedWhileAsking = close.isAccepted();
    };
    EXPECT_FALSE(form.close());
    EXPECT_EQ(PasswordAsked, 1);
    EXPECT_FALSE(closedWhileAsking);
    EXPECT_EQ(Ended, 0);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Exiting, 0);
}

// A printable key that brings the prompt is the password's first character; a key that types
// nothing, or a close request, only brings it, and what one prompt was handed is not handed again.
TEST_F(MainFormTest, TheKeyThatBringsThePromptIsHandedToItWhenItTypesACharacter) {
    PasswordSwitchOn();
    PasswordAnswer = false;
    const struct {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        QString Text, Handed;
    } cases[] = {
        {Qt::Key_P, Qt::NoModifier, QStringLiteral("p"), QStringLiteral("p")},
        {Qt::Key_P, Qt::ShiftModifier, QStringLiteral("P"), QStringLiteral("P")},
        {Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!"), QStringLiteral("!")},
        {Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), QStringLiteral(" ")},
        {Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("\u00e9"), QStringLiteral("\u00e9")},
        {Qt::Key_Shift, Qt::ShiftModifier, QString(), QString()},
        {Qt::Key_Up, Qt::NoModifier, QString(), QString()},  // not one of the show's own keys
        {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), QString()},
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), QString()},
        {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), QString()},
        {Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), QString()},
    };
    MainForm& form = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        TypedFirst.clear();
        QKeyEvent key(QEvent::KeyPress, c.Key, c.Modifiers, c.Text);
        QCoreApplication::sendEvent(&form, &key);
        EXPECT_EQ(TypedFirst, QStringList{c.Handed});
        // A prompt brought by anything else after it starts empty.
        form.close();
        EXPECT_EQ(TypedFirst, (QStringList{c.Handed, QString()}));
    }
    EXPECT_EQ(Ended, 0);
    // Without the password switch no prompt is asked for: the key ends the show.
    QFile::remove(Registry::StandInFile());
    TypedFirst.clear();
    Open();
    Key();
    EXPECT_TRUE(TypedFirst.isEmpty());
    EXPECT_EQ(Ended, 1);
}

// The refusal names what could not be taken.
TEST_F(MainFormTest, ARefusedLockSaysWhatItCouldNotTake) {
    struct PointerHeldElsewhere : ScreenLock {
        bool TakeInput(std::chrono::milliseconds) override { return false; }
        QString Withheld() const override { return QStringLiteral("the pointer"); }
    };
    PasswordSwitchOn();
    Lock = std::make_unique<PointerHeldElsewhere>();
    Open();
    EXPECT_EQ(Refused, 1);
    EXPECT_EQ(Withheld, "the pointer");
}

TEST_F(MainFormTest, NoPasswordCheckWithoutTheSwitchOrOnTheOtherFamily) {
    MainForm& form = Open();
    EXPECT_FALSE(form.PasswordApplies());
    Key();
    EXPECT_EQ(PasswordAsked, 0);
    EXPECT_EQ(Ended, 1);
    PasswordSwitchOn();
    Ended = 0;
    MainForm& second = Open();
    Brindlewick::Startup.PlatformId = 2;
    EXPECT_FALSE(second.PasswordApplies());
}

TEST_F(MainFormTest, MovesSpreadOverMoreThan2000SecondsStartTheCountAgain) {
    Brindlewick::Settings.MouseSensitivity = 10;
    MainForm& form = Open();
    Clock = 100.4;
    for (int i = 0; i < 9; ++i) Move();
    EXPECT_EQ(form.Moves.FirstMoveTime, 100);
    Clock = 2100.5;  // more than 2000 seconds after the first counted move
    Move();
    EXPECT_EQ(Ended, 1);  // the tenth move still asks to close before the reset
    Ended = 0;
    MainForm& again = Open();
    Clock = 100;
    for (int i = 0; i < 5; ++i) Move();
    Clock = 2100.5;
    Move();  // the sixth: counted, then the count starts again
    EXPECT_EQ(again.Moves.MouseMoves, 0);
    EXPECT_EQ(again.Moves.FirstMoveTime, 0);
    for (int i = 0; i < 9; ++i) Move();
    EXPECT_EQ(Ended, 0);
    Move();
    EXPECT_EQ(Ended, 1);
}

TEST_F(MainFormTest, UnloadStopsSoundsAndDeletesTheTemporaryPicture) {
    // The private folder must be closed to others, or the show will not touch it.
    QDir().mkpath(TempPath("runtime/glimmerhaven"));
    QFile::setPermissions(TempPath("runtime/glimmerhaven"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteFile(TempPath("runtime/glimmerhaven/Glimmerhaven.pic"), "old picture");
    MainForm& form = Open();
    Brindlewick::Slides.SoundMode = Brindlewick::SoundMode::Async;
    Key();
    EXPECT_EQ(Ended, 1);
    EXPECT_FALSE(QFile::exists(TempPath("runtime/glimmerhaven/Glimmerhaven.pic")));
    EXPECT_TRUE(Player->Calls.contains("stop"));
    EXPECT_GT(form.Pointer.Counter(), 5);
}

TEST_F(MainFormTest, FailedPlaylistStillOpensTheShow) {
    Brindlewick::Settings.AllImages = 0;
    // A folder that is gone: the show has nothing to fall back on.
    Brindlewick::Settings.ImagePath = TempPath("gone/");
    Brindlewick::Settings.ImageListFile = QStringLiteral("missing.txt");
    MainForm& form = Open();
    EXPECT_TRUE(form.Timer1.isActive());
    EXPECT_TRUE(Brindlewick::Slides.Comments[0].startsWith("Glimmerhaven 5.9.1\r\n"));
}

// The transitions on the real window: after each one, Picture1 shows the picture wherever the
// grid reached and what it showed before elsewhere; a slide leaves the picture near the middle.
TEST_F(MainFormTest, EveryTransitionDrawsThePictureOnTheRealWindow) {
    Brindlewick::Settings.DissolveDelay = 0;
    Brindlewick::Settings.Blocks = 50;
    const QColor old(255, 0, 255);
    for (int index = 1; index <= 14; ++index) {
        const QString name = QStringList{"Random", "Normal", "Random Blocks", "Top To Bottom", "Bottom To Top",
                                         "Top/Bottom To Center", "Random Horizontal", "Left To Right", "Right To Left",
                                         "Left/Right To Center", "Random Vertical", "Slide Bottom To Center",
                                         "Slide Top To Center", "Slide Right To Center", "Slide Left To Center"}[index];
        MainForm& form = Open();
        const bool slide = name.startsWith("Slide");
        form.Image1 = Picture::FromImage(FourQuarters(320, 240), 15, 15);
        // Stretched into a box whose size 50 does not divide: the grid ends 2 pixels short.
        form.Picture1->setGeometry(slide ? QRect(0, 0, 320, 240) : QRect(0, 0, 643, 483));
        form.Picture1->Surface().fill(old);
        form.Geometry.SetSource(form.Image1.NaturalTwips(), 50);
        form.Geometry.SetTarget(form.Picture1->size() * 15, 50);
        TransitionContext context = form.Transition();
        // Run to the end, as the show's step timer runs it.
        TransitionSteps steps = RunTransition(name, context);
        while (steps.Step()) {
        }
        if (slide) {
            EXPECT_FALSE(form.Picture1->isVisible()) << name.toStdString();
            const QPoint middle(form.width() / 2, form.height() / 2);
            const QImage& screen = form.FormImage;
            EXPECT_EQ(screen.pixelColor(middle + QPoint(-40, -40)), QColor(Qt::red)) << name.toStdString();
            EXPECT_EQ(screen.pixelColor(middle + QPoint(40, -40)), QColor(Qt::green)) << name.toStdString();
            EXPECT_EQ(screen.pixelColor(middle + QPoint(-40, 40)), QColor(Qt::blue)) << name.toStdString();
            EXPECT_EQ(screen.pixelColor(middle + QPoint(40, 40)), QColor(Qt::yellow)) << name.toStdString();
            EXPECT_EQ(screen.pixelColor(middle + QPoint(0, -200)), QColor(Qt::black)) << name.toStdString();
            continue;
        }
        const QImage& box = form.Picture1->Surface();
        EXPECT_TRUE(form.Picture1->isVisible());
        EXPECT_EQ(box.pixelColor(100, 100), QColor(Qt::red)) << name.toStdString();
        EXPECT_EQ(box.pixelColor(540, 100), QColor(Qt::green)) << name.toStdString();
        EXPECT_EQ(box.pixelColor(100, 380), QColor(Qt::blue)) << name.toStdString();
        EXPECT_EQ(box.pixelColor(540, 380), QColor(Qt::yellow)) << name.toStdString();
        // No seam between cells: a whole row across the red quarter is red.
        for (int x = 0; x < 300; ++x) ASSERT_EQ(box.pixelColor(x, 50), QColor(Qt::red)) << name.toStdString() << " x " << x;
        // Beyond the grid the box keeps what it showed before: past the last column of cells or
        // vertical strips, and below the last row of cells or horizontal strips (a strip spans the box).
        const bool horizontalStrips = name == "Top To Bottom" || name == "Bottom To Top" ||
                                      name == "Top/Bottom To Center" || name == "Random Horizontal";
        const bool verticalStrips = name == "Left To Right" || name == "Right To Left" ||
                                    name == "Left/Right To Center" || name == "Random Vertical";
        if (name != "Normal") {
            EXPECT_EQ(box.pixelColor(642, 100) == old, !horizontalStrips) << name.toStdString();
            EXPECT_EQ(box.pixelColor(100, 482) == old, !verticalStrips) << name.toStdString();
        }
    }
}

// Slides on the real window, offscreen.
class SlideShowTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        Brindlewick::Seed(5);
        Brindlewick::Settings.DissolveDelay = 0;
        Brindlewick::Settings.DissolveType = QStringLiteral("Normal");
        FillDissolveNames(Brindlewick::Dissolve);
    }
    void Colour(const char* name, QColor colour) {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(TempPath(QStringLiteral("pictures/") + name)));
    }
    QColor Centre(MainForm& form) {
        return form.Picture1->isVisible() ? form.Picture1->Surface().pixelColor(form.Picture1->width() / 2, form.Picture1->height() / 2)
                                          : form.FormImage.pixelColor(form.width() / 2, form.height() / 2);
    }
};

// Counts the steps a transition brings to the screen (each step ends with one refresh).
class CountingSurface : public DrawingSurface {
public:
    explicit CountingSurface(std::unique_ptr<DrawingSurface> inner) : Inner(std::move(inner)) {}
    void PaintPicture(const Picture& picture, const QRect& destination, const QRect& source) override {
        Inner->PaintPicture(picture, destination, source);
    }
    void Refresh() override {
        Inner->Refresh();
        ++Steps;
    }
    void SetVisible(bool visible) override { Inner->SetVisible(visible); }
    int WidthTwips() const override { return Inner->WidthTwips(); }
    int HeightTwips() const override { return Inner->HeightTwips(); }
    std::unique_ptr<DrawingSurface> Inner;
    int Steps = 0;
};

// A slide is drawn from the event loop, a step at a time: LoadImage returns at once, the show's
// timers stay stopped until the transition has ended, a tick that comes meanwhile is remembered and
// taken once the slide is on the screen (the next interval counting from there), and a close in the
// middle of a transition draws no further step.
TEST_F(SlideShowTest, ATransitionRunsStepByStepWithItsTimersHeld) {
    Colour("a.bmp", Qt::red);
    Colour("b.bmp", Qt::green);
    Colour("c.bmp", Qt::blue);
    Brindlewick::Settings.ImageInterval = 60;
    Brindlewick::Settings.DissolveType = QStringLiteral("Top To Bottom");
    Brindlewick::Settings.DissolveDelay = 30;  // ten strips, 30 ms after each
    MainForm& form = Open();
    auto counting = std::make_unique<CountingSurface>(std::move(form.Picture1Surface));
    CountingSurface& steps = *counting;
    form.Picture1Surface = std::move(counting);
    ASSERT_TRUE(form.Timer1.isActive());
    form.LoadImage();
    EXPECT_EQ(form.Busy, -1);  // on its way, not yet on the screen
    EXPECT_FALSE(form.Timer1.isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps.Steps >= 3; }, 30000));
    EXPECT_EQ(form.Busy, -1);
    EXPECT_FALSE(form.Timer1.isActive());
    form.Timer1_Timer();  // a tick meanwhile: remembered, not waited for
    EXPECT_EQ(Brindlewick::Slides.CurrentImage, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Brindlewick::Slides.CurrentImage == 1; }, 30000));
    ASSERT_TRUE(WaitForSlide(form));
    EXPECT_EQ(steps.Steps, 20);  // both slides' ten strips
    EXPECT_EQ(Centre(form), QColor(Qt::green));
    EXPECT_TRUE(form.Timer1.isActive());
    EXPECT_GT(form.Timer1.remainingTime(), 59000);

    form.LoadImage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps.Steps >= 22; }, 30000));
    form.close();
    const int drawn = steps.Steps;
    EXPECT_TRUE(WaitForSlide(form, 5000));
    QTest::qWait(100);
    EXPECT_EQ(steps.Steps, drawn) << "steps drawn after the close";
    EXPECT_EQ(Ended, 1);
}

// The password check answers later: while it runs the show goes on (a transition goes on drawing,
// the next slide comes), and a second request to close (the window manager's, a key, a click, the
// mouse) opens no second prompt and ends nothing. Cancel keeps the show, and the next request asks
// again; an answer to a question that is over is dropped; a right password ends the show once.
TEST_F(SlideShowTest, ASecondCloseWhileTheCheckRunsAsksNothingAndTheShowGoesOn) {
    Colour("a.bmp", Qt::red);
    Colour("b.bmp", Qt::green);
    Colour("c.bmp", Qt::blue);
    PasswordSwitchOn();
    AnswerLater = true;
    Brindlewick::Settings.ImageInterval = 60;
    Brindlewick::Settings.MouseSensitivity = 3;
    Brindlewick::Settings.DissolveType = QStringLiteral("Top To Bottom");
    Brindlewick::Settings.DissolveDelay = 30;  // ten strips, 30 ms after each
    MainForm& form = Open();
    auto counting = std::make_unique<CountingSurface>(std::move(form.Picture1Surface));
    CountingSurface& steps = *counting;
    form.Picture1Surface = std::move(counting);
    form.LoadImage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps.Steps >= 2; }, 30000));

    Key();  // brings the prompt in the middle of the transition
    ASSERT_EQ(PasswordAsked, 1);
    ASSERT_EQ(Pending.size(), 1u);
    EXPECT_EQ(form.Exiting, 0);
    const auto secondRequests = [&] {
        QCloseEvent close;  // the window manager's
        QCoreApplication::sendEvent(&form, &close);
        EXPECT_FALSE(close.isAccepted());
        EXPECT_FALSE(form.close());
        Key();
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.Picture1, &click);
        for (int i = 0; i < 5; ++i) Move();
    };
    secondRequests();
    EXPECT_EQ(PasswordAsked, 1);
    EXPECT_EQ(Ended, 0);
    EXPECT_EQ(form.Exiting, 0);
    EXPECT_GT(form.Pointer.Counter(), 5);  // shown for the prompt

    // The transition and the next slide go on with the question open.
    ASSERT_TRUE(WaitForSlide(form));
    EXPECT_EQ(steps.Steps, 10);
    EXPECT_EQ(Centre(form), QColor(Qt::red));
    EXPECT_TRUE(form.Timer1.isActive());
    ShowNextSlide(form);
    EXPECT_EQ(steps.Steps, 20);
    EXPECT_EQ(Centre(form), QColor(Qt::green));
    secondRequests();
    EXPECT_EQ(PasswordAsked, 1);
    EXPECT_EQ(Ended, 0);

    // Cancel: the show goes on, the pointer hidden again and the mouse's count started again.
    PasswordCheck::Answer first = std::move(Pending[0]);
    first(false);
    EXPECT_EQ(Ended, 0);
    EXPECT_EQ(form.Exiting, 0);
    EXPECT_LT(form.Pointer.Counter(), -5);
    EXPECT_EQ(form.Moves.MouseMoves, 0);
    EXPECT_TRUE(form.isVisible());
    // The next request asks again; the first question's answer, given again, is for no one.
    EXPECT_FALSE(form.close());
    ASSERT_EQ(PasswordAsked, 2);
    first(true);
    EXPECT_EQ(Ended, 0);
    EXPECT_EQ(form.Exiting, 0);
    secondRequests();
    EXPECT_EQ(PasswordAsked, 2);

    // The right password: the show ends once, as a close does, and a later answer changes nothing.
    Pending[1](true);
    EXPECT_EQ(Ended, 1);
    EXPECT_EQ(form.Exiting, -1);
    EXPECT_FALSE(form.isVisible());
    Pending[1](true);
    first(true);
    EXPECT_EQ(Ended, 1);
    EXPECT_EQ(PasswordAsked, 2);
}

// A signal (or a daemon) ends the show while the check runs, without the password as always; the
// answer that comes after it ends nothing a second time.
TEST_F(MainFormTest, AnEndWithoutInputWhileTheCheckRunsDropsItsAnswer) {
    PasswordSwitchOn();
    AnswerLater = true;
    MainForm& form = Open();
    Key();
    ASSERT_EQ(Pending.size(), 1u);
    form.EndWithoutInput();
    EXPECT_EQ(Ended, 1);
    Pending[0](true);
    EXPECT_EQ(Ended, 1);
    EXPECT_EQ(PasswordAsked, 1);
}

// A click beside the prompt takes the keyboard focus to the show's window: the keys typed after it
// still reach the prompt's field, Escape still cancels, and a key the field lets through (Shift)
// goes no further than the window.
TEST_F(MainFormTest, KeysThatReachTheWindowWhileThePromptAsksGoToThePrompt) {
    PasswordSwitchOn();
    AnswerLater = true;
    MainForm& form = Open();
    Key();
    ASSERT_EQ(Pending.size(), 1u);
    QPointer<PasswordPrompt> prompt = PasswordCheck::AskScreenSavePwd(&form, QStringLiteral("a"), std::move(Pending[0]));
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompt && prompt->isVisible(); }, 5000));
    const auto press = [](QWidget* on, int key, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(on, &event);
    };
    form.setFocus(Qt::MouseFocusReason);  // as a click on the show does
    ASSERT_EQ(form.focusWidget(), &form);
    press(&form, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(prompt->Password->text(), "ab");
    EXPECT_EQ(form.focusWidget(), prompt->Password);
    press(prompt->Password, Qt::Key_Shift, QString());
    press(&form, Qt::Key_Shift, QString());
    EXPECT_EQ(prompt->Password->text(), "ab");
    form.setFocus(Qt::MouseFocusReason);
    press(&form, Qt::Key_Escape, QStringLiteral("\x1b"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompt.isNull(); }, 5000));
    EXPECT_EQ(Ended, 0);
    EXPECT_EQ(form.Exiting, 0);
    EXPECT_LT(form.Pointer.Counter(), -5);
    // The show's keys are its own again: the next one asks again.
    Key();
    EXPECT_EQ(PasswordAsked, 2);
}

TEST_F(SlideShowTest, TicksShowTheSlidesInOrderAndWrap) {
    Colour("a.bmp", Qt::red);
    Colour("b.bmp", Qt::green);
    Colour("c.bmp", Qt::blue);
    MainForm& form = Open();
    std::vector<int> shown;
    std::vector<QColor> colours;
    for (int i = 0; i < 5; ++i) {
        ShowNextSlide(form);
        shown.push_back(Brindlewick::Slides.CurrentImage);
        colours.push_back(Centre(form));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(colours, (std::vector<QColor>{Qt::red, Qt::green, Qt::blue, Qt::red, Qt::green}));
    EXPECT_EQ(form.Label2->text(), "Dissolve=Normal");
    EXPECT_EQ(form.Busy, 0);
    // Centred at its natural size (160 × 120 pixels).
    EXPECT_EQ(form.Picture1->size(), QSize(160, 120));
    EXPECT_EQ(form.Picture1->pos(), QPoint((form.width() - 160) / 2, (form.height() - 120) / 2));
}

TEST_F(SlideShowTest, FolderShowOfPngAndWebpPictures) {
    QImage red(160, 120, QImage::Format_RGB32), green(160, 120, QImage::Format_RGB32);
    red.fill(Qt::red);
    green.fill(Qt::green);
    ASSERT_TRUE(red.save(TempPath("pictures/a.png")));
    ASSERT_TRUE(green.save(TempPath("pictures/b.webp"), "webp", 100));
    MainForm& form = Open();
    ASSERT_EQ(Brindlewick::Slides.ImageNames.size(), 2);
    std::vector<QColor> colours;
    for (int i = 0; i < 3; ++i) {
        ShowNextSlide(form);
        colours.push_back(Centre(form));
        EXPECT_FALSE(form.Label1->isVisible()) << form.Label1->text().toStdString();
    }
    EXPECT_EQ(colours, (std::vector<QColor>{Qt::red, Qt::green, Qt::red}));
    EXPECT_EQ(form.Picture1->size(), QSize(160, 120));
}

TEST_F(SlideShowTest, StretchedUnlessTheTransitionIsASlide) {
    Colour("a.bmp", Qt::red);
    Brindlewick::Settings.FullScreen = 1;
    Brindlewick::Settings.KeepProportions = 0;
    MainForm& form = Open();
    ShowNextSlide(form);
    EXPECT_EQ(form.Picture1->geometry(), form.rect());
    Brindlewick::Settings.DissolveType = QStringLiteral("Slide Top To Center");
    ShowNextSlide(form);
    EXPECT_EQ(form.Picture1->size(), QSize(160, 120));
    EXPECT_EQ(form.FormImage.pixelColor(form.width() / 2, form.height() / 2 + 30), QColor(Qt::red));
}

TEST_F(SlideShowTest, PicturesLargerThanTheWindowKeepTheirShapeInBothSizes) {
    // An upright picture a little narrower than the window and four times as tall as it is wide.
    MainForm& probe = Open();
    const QSize window = probe.size();
    Form.reset();
    QImage tall(window.width() / 2, window.width() * 2, QImage::Format_RGB32);
    tall.fill(Qt::red);
    ASSERT_TRUE(tall.save(TempPath("pictures/tall.bmp")));
    const QSize box(int(std::lround(window.height() / 4.0)), window.height());
    const QRect centred(QPoint((window.width() - box.width()) / 2, 0), box);

    struct Case {
        qint16 FullScreen, KeepProportions;
        const char* Dissolve;
        QRect Picture1;
    } cases[] = {{0, 1, "Normal", centred},        {0, 0, "Normal", centred},
                 {1, 1, "Random Blocks", centred}, {1, 0, "Normal", QRect(QPoint(0, 0), window)},
                 {0, 1, "Top To Bottom", centred}};
    for (const Case& c : cases) {
        Brindlewick::Settings.FullScreen = c.FullScreen;
        Brindlewick::Settings.KeepProportions = c.KeepProportions;
        Brindlewick::Settings.DissolveType = QString::fromLatin1(c.Dissolve);
        MainForm& form = Open();
        ShowNextSlide(form);
        const std::string what = std::string(c.Dissolve) + " FullScreen=" + std::to_string(c.FullScreen) +
                                 " KeepProportions=" + std::to_string(c.KeepProportions);
        EXPECT_LE(std::abs(form.Picture1->x() - c.Picture1.x()), 1) << what;
        EXPECT_EQ(form.Picture1->y(), c.Picture1.y()) << what;
        EXPECT_LE(std::abs(form.Picture1->width() - c.Picture1.width()), 1) << what;
        EXPECT_EQ(form.Picture1->height(), c.Picture1.height()) << what;
        // The whole picture is drawn into it: red to every edge.
        const QImage& drawn = form.Picture1->Surface();
        for (const QPoint at : {QPoint(1, 1), QPoint(drawn.width() - 2, drawn.height() - 2), QPoint(drawn.width() / 2, drawn.height() / 2)})
            EXPECT_EQ(drawn.pixelColor(at), QColor(Qt::red)) << what << " at " << at.x() << "," << at.y();
        if (c.FullScreen == 0) {
            // The grid and the picture are measured by the box.
            EXPECT_LE(std::abs(form.Geometry.SourceWidth - box.width() * 15), 15) << what;
            EXPECT_EQ(form.Geometry.SourceHeight, box.height() * 15) << what;
        }
        Form.reset();
    }

    // A slide in either size moves the box, not a squashed picture, and leaves black beside it.
    Brindlewick::Settings.FullScreen = 1;
    Brindlewick::Settings.DissolveType = QStringLiteral("Slide Bottom To Center");
    MainForm& form = Open();
    ShowNextSlide(form);
    EXPECT_EQ(form.Picture1->size().height(), box.height());
    EXPECT_EQ(form.FormImage.pixelColor(window.width() / 2, window.height() / 2), QColor(Qt::red));
    EXPECT_EQ(form.FormImage.pixelColor(centred.left() - 4, window.height() / 2), QColor(Qt::black));
    EXPECT_EQ(form.FormImage.pixelColor(centred.right() + 4, window.height() / 2), QColor(Qt::black));
}

TEST_F(SlideShowTest, FullScreenKeepingProportionsFillsTheWindowBlackAround) {
    // A small wide picture grows until it meets the window's sides; stretched it fills everything.
    QImage wide(200, 50, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(TempPath("pictures/wide.bmp")));
    Brindlewick::Settings.FullScreen = 1;
    MainForm& form = Open();
    ShowNextSlide(form);
    const QSize window = form.size();
    EXPECT_EQ(form.Picture1->width(), window.width());
    EXPECT_LE(std::abs(form.Picture1->height() - window.width() / 4), 1);
    EXPECT_LE(std::abs(form.Picture1->y() - (window.height() - window.width() / 4) / 2), 1);
    Form.reset();
    Brindlewick::Settings.KeepProportions = 0;
    MainForm& stretched = Open();
    ShowNextSlide(stretched);
    EXPECT_EQ(stretched.Picture1->geometry(), stretched.rect());
}

// The window holds a screen-sized picture of its own only while the screen needs one: after a
// slide onto the window, which it then shows, and not while the window is black around Picture1.
// What the window shows is the same either way: the slide where it was drawn, black elsewhere.
TEST_F(SlideShowTest, TheWindowKeepsAPictureOfItsOwnOnlyWhileItShowsOne) {
    Colour("a.bmp", Qt::red);
    Colour("b.bmp", Qt::green);
    MainForm& form = Open();
    const QPoint middle(form.width() / 2, form.height() / 2), corner(3, 3);
    const auto screen = [&form] { return form.grab().toImage(); };
    struct Step {
        const char* Dissolve;
        bool KeepsPicture;
        QColor Middle;
    } steps[] = {{"Normal", false, Qt::red},
                 {"Slide Top To Center", true, Qt::green},
                 {"Top To Bottom", false, Qt::red},
                 {"Slide Left To Center", true, Qt::green},
                 {"Normal", false, Qt::red},
                 {"Random Blocks", false, Qt::green}};
    for (const Step& step : steps) {
        Brindlewick::Settings.DissolveType = QString::fromLatin1(step.Dissolve);
        ShowNextSlide(form);
        EXPECT_EQ(!form.FormImage.isNull(), step.KeepsPicture) << step.Dissolve;
        const QImage shown = screen();
        EXPECT_EQ(shown.pixelColor(middle), step.Middle) << step.Dissolve;
        EXPECT_EQ(shown.pixelColor(corner), QColor(Qt::black)) << step.Dissolve;
        if (step.KeepsPicture) {
            EXPECT_EQ(form.FormImage.pixelColor(middle), step.Middle) << step.Dissolve;
        }
    }
    // A new size keeps a window without a picture of its own black, and one with it its picture.
    form.resize(form.width() - 10, form.height() - 10);
    EXPECT_TRUE(form.FormImage.isNull());
}

// A picture smaller than its box is drawn from a copy scaled to the box, as large as the box:
// once the transition has drawn it, the copy goes, and Picture1 holds the picture on its own.
TEST_F(SlideShowTest, TheScaledCopyOfASmallPictureGoesWithItsTransition) {
    Colour("a.bmp", Qt::red);
    Colour("b.bmp", Qt::blue);
    Brindlewick::Settings.FullScreen = 1;
    Brindlewick::Settings.Blocks = 10;
    const struct {
        const char* Dissolve;
        QColor Colour;
    } cases[] = {{"Normal", Qt::red}, {"Random Blocks", Qt::blue}, {"Left To Right", Qt::red}};
    MainForm& form = Open();
    auto* box = dynamic_cast<ImageSurface*>(form.Picture1Surface.get());
    ASSERT_NE(box, nullptr);
    for (const auto& c : cases) {
        Brindlewick::Settings.DissolveType = QString::fromLatin1(c.Dissolve);
        ShowNextSlide(form);
        EXPECT_GT(form.Picture1->width(), 160) << c.Dissolve;
        EXPECT_FALSE(box->HoldsScaledCopy()) << c.Dissolve;
        const QImage& drawn = form.Picture1->Surface();
        for (const QPoint at : {QPoint(0, 0), QPoint(drawn.width() - 1, drawn.height() - 1), QPoint(drawn.width() / 2, drawn.height() / 3)})
            EXPECT_EQ(drawn.pixelColor(at), c.Colour) << c.Dissolve << " at " << at.x() << "," << at.y();
    }
}

// Calls Probe after each step a transition brings to the screen.
class ProbingSurface : public DrawingSurface {
public:
    ProbingSurface(std::unique_ptr<DrawingSurface> inner, std::function<void()> probe) : Inner(std::move(inner)), Probe(std::move(probe)) {}
    void PaintPicture(const Picture& picture, const QRect& destination, const QRect& source) override {
        Inner->PaintPicture(picture, destination, source);
    }
    void Refresh() override {
        Inner->Refresh();
        Probe();
    }
    void TransitionEnded() override { Inner->TransitionEnded(); }
    void SetVisible(bool visible) override { Inner->SetVisible(visible); }
    int WidthTwips() const override { return Inner->WidthTwips(); }
    int HeightTwips() const override { return Inner->HeightTwips(); }
    std::unique_ptr<DrawingSurface> Inner;
    std::function<void()> Probe;
};

// The heap in use, in bytes: what the process has asked malloc for and not given back.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A photo smaller than its box is drawn into the box's own pixels: at no step of its slide does the
// show hold a second picture of the box's size (the heap never grows by half of one), and what the
// box holds in the end is the photo smoothly enlarged to the box, as Qt's smooth scaling makes it.
TEST_F(SlideShowTest, ASmallPhotosSlideHoldsNoSecondPictureOfItsBoxsSize) {
    QImage photo(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x * 4, y * 5, (x * 7 + y * 13) % 256));
    ASSERT_TRUE(photo.save(TempPath("pictures/photo.bmp")));
    Brindlewick::Settings.FullScreen = 1;
    Brindlewick::Settings.Blocks = 10;
    MainForm& form = Open();
    ShowNextSlide(form);  // the show's own pictures made once, before anything is counted
    auto* box = dynamic_cast<ImageSurface*>(form.Picture1Surface.get());
    ASSERT_NE(box, nullptr);
    std::size_t before = 0, peak = 0;
    int steps = 0;
    bool copyHeld = false;
    form.Picture1Surface = std::make_unique<ProbingSurface>(std::move(form.Picture1Surface), [&] {
        peak = std::max(peak, HeapInUse());
        copyHeld = copyHeld || box->HoldsScaledCopy();
        ++steps;
    });
    for (const char* dissolve : {"Normal", "Random Blocks", "Left To Right"}) {
        Brindlewick::Settings.DissolveType = QString::fromLatin1(dissolve);
        before = peak = HeapInUse();
        steps = 0;
        copyHeld = false;
        ShowNextSlide(form);
        const QImage& drawn = form.Picture1->Surface();
        ASSERT_GT(drawn.width(), 2 * photo.width()) << dissolve;
        EXPECT_GT(steps, 0) << dissolve;
        EXPECT_FALSE(copyHeld) << dissolve;
        const std::size_t boxBytes = std::size_t(drawn.sizeInBytes());
        EXPECT_LT(peak - before, boxBytes / 2) << dissolve << ": the heap grew by " << (peak - before) << " bytes, the box is " << boxBytes;
        EXPECT_EQ(drawn, photo.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)) << dissolve;
    }
}

TEST_F(SlideShowTest, EmptyPlaylistShowsTheFallbackWithTheFailureText) {
    Brindlewick::Settings.AllImages = 0;
    // A folder that is gone: the show has nothing to fall back on.
    Brindlewick::Settings.ImagePath = TempPath("gone/");
    Brindlewick::Settings.ImageListFile = QStringLiteral("missing.txt");
    MainForm& form = Open();
    ShowNextSlide(form);
    EXPECT_EQ(Brindlewick::Slides.CurrentImage, 0);
    EXPECT_EQ(form.Image1.NaturalTwips(), form.Image2.NaturalTwips());
    EXPECT_TRUE(form.Label1->isVisible());
    EXPECT_TRUE(form.Label1->text().startsWith("Glimmerhaven 5.9.1\n")) << form.Label1->text().toStdString();
    EXPECT_EQ(form.Label1->y() + form.Label1->height(), form.height() - form.CommentMargin());
}

// An empty folder, or a folder of nothing but broken pictures, once showed the logo with no word,
// or one slide of message after another: the show says once what is wrong.
TEST_F(SlideShowTest, AnEmptyFolderOrOneOfOnlyBrokenPicturesSaysSoOnce) {
    MainForm& empty = Open();
    ShowNextSlide(empty);
    EXPECT_EQ(empty.Image1.NaturalTwips(), empty.Image2.NaturalTwips());
    EXPECT_TRUE(empty.Label1->isVisible());
    EXPECT_TRUE(empty.Label1->text().contains("No pictures in " + TempPath("pictures") + "/ (the show looks for *.gif"))
        << empty.Label1->text().toStdString();
    Form.reset();
    Brindlewick::Slides.Comments[0].clear();  // one process, one show: the next starts afresh

    WriteFile(TempPath("pictures/a.bmp"), "not a picture");
    WriteFile(TempPath("pictures/b.jpg"), "nor this");
    MainForm& broken = Open();
    ShowNextSlide(broken);
    EXPECT_TRUE(broken.Label1->text().contains("a.bmp") || broken.Label1->text().contains("b.jpg"))
        << broken.Label1->text().toStdString();
    const QString all = "No pictures in " + TempPath("pictures") + "/ can be shown: all 2 failed";
    for (int tick = 0; tick < 3; ++tick) {
        ShowNextSlide(broken);
        EXPECT_TRUE(broken.Label1->isVisible());
        EXPECT_TRUE(broken.Label1->text().contains(all)) << tick << ": " << broken.Label1->text().toStdString();
    }
    // A picture that shows again ends it.
    Colour("b.jpg", Qt::green);
    ShowNextSlide(broken);
    if (broken.Label1->isVisible()) ShowNextSlide(broken);  // a.bmp came first
    EXPECT_LT(Centre(broken).red(), 10);
    EXPECT_GT(Centre(broken).green(), 245);
    EXPECT_FALSE(broken.Label1->isVisible());
}

TEST_F(SlideShowTest, UnreadablePictureShowsTheFallbackAndTheNextTickMovesOn) {
    WriteFile(TempPath("pictures/a.bmp"), "not a picture");
    Colour("b.bmp", Qt::green);
    MainForm& form = Open();
    ShowNextSlide(form);
    EXPECT_EQ(Brindlewick::Slides.CurrentImage, 0);
    EXPECT_TRUE(form.Label1->isVisible());
    EXPECT_TRUE(form.Label1->text().contains("a.bmp")) << form.Label1->text().toStdString();
    EXPECT_EQ(form.Picture1->size(), form.Image2.Pixels().size());
    EXPECT_TRUE(form.Timer1.isActive());
    ShowNextSlide(form);
    EXPECT_EQ(Brindlewick::Slides.CurrentImage, 1);
    EXPECT_FALSE(form.Label1->isVisible());
    EXPECT_EQ(Centre(form), QColor(Qt::green));
}

TEST_F(SlideShowTest, CommentsShowAsLinesAtTheBottomLeft) {
    Colour("a.bmp", Qt::red);
    WriteFile(TempPath("pictures/show.txt"), "IMAGE=a.bmp\r\nLine one\r\nLine two\r\n");
    Brindlewick::Settings.AllImages = 0;
    Brindlewick::Settings.ImageListFile = QStringLiteral("show.txt");
    MainForm& form = Open();
    ShowNextSlide(form);
    EXPECT_EQ(form.Label1->text(), "Line one\nLine two");
    EXPECT_TRUE(form.Label1->isVisible());
    // At the bottom left, a small margin in from the screen's edges.
    EXPECT_GE(form.CommentMargin(), 4);
    EXPECT_EQ(form.Label1->x(), form.CommentMargin());
    EXPECT_EQ(form.Label1->y() + form.Label1->height(), form.height() - form.CommentMargin());
    // The stored one-line form does the same.
    Brindlewick::Slides.Comments[0] = QStringLiteral("Line one^Line two");
    ShowNextSlide(form);
    EXPECT_EQ(form.Label1->text(), "Line one\nLine two");
}

TEST_F(SlideShowTest, ACommentLongerThanTheScreenShowsWhatFitsOnIt) {
    // Laying out the label costs what a screenful costs: lines beyond the window's height and
    // characters beyond its width are not handed to it.
    Colour("a.bmp", Qt::red);
    MainForm& form = Open();
    const int pixels = std::max(14, form.height() / 40);
    const int lines = form.height() / pixels + 1, columns = form.width() / 2 + 1;
    const struct {
        const char* Name;
        QString Comment;
        QString Shown;
    } cases[] = {
        {"many lines", QStringLiteral("line^").repeated(16000), QStringList(lines, QStringLiteral("line")).join('\n')},
        {"one long line", QString(65536, 'x'), QString(columns, 'x')},
        {"a few lines", QStringLiteral("one^two"), QStringLiteral("one\ntwo")},
    };
    for (const auto& c : cases) {
        Brindlewick::Slides.Comments[0] = c.Comment;
        ShowNextSlide(form);
        EXPECT_EQ(form.Label1->text(), c.Shown) << c.Name;
        EXPECT_TRUE(form.Label1->isVisible()) << c.Name;
    }
}

TEST_F(SlideShowTest, CommentReadsOnAWhitePicture) {
    // A white picture filling the window: light text alone would vanish; its dark outline does not.
    QImage white(800, 600, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(TempPath("pictures/snow.bmp")));
    WriteFile(TempPath("pictures/show.txt"), "IMAGE=snow.bmp\r\nFresh snow\r\n");
    Brindlewick::Settings.AllImages = 0;
    Brindlewick::Settings.ImageListFile = QStringLiteral("show.txt");
    Brindlewick::Settings.FullScreen = 1;
    Brindlewick::Settings.KeepProportions = 0;
    MainForm& form = Open();
    ShowNextSlide(form);
    ASSERT_TRUE(form.Label1->isVisible());
    const QImage shot = form.grab(form.Label1->geometry()).toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 60;
    EXPECT_GT(dark, 50) << "no outline around the comment";
    // Outside the label the picture stays white.
    EXPECT_EQ(form.grab(QRect(form.width() / 2, form.height() / 2, 1, 1)).toImage().pixelColor(0, 0), QColor(Qt::white));
}

TEST_F(SlideShowTest, SoundModeOneStartsEachSlidesSoundAndSilenceStopsIt) {
    Colour("a.bmp", Qt::red);
    Colour("b.bmp", Qt::green);
    WriteFile(TempPath("pictures/show.txt"), "SOUNDSYNC=1\r\nIMAGE=a.bmp\r\nSOUND=one.wav\r\nIMAGE=b.bmp\r\n");
    Brindlewick::Settings.AllImages = 0;
    Brindlewick::Settings.ImageListFile = QStringLiteral("show.txt");
    MainForm& form = Open();
    ShowNextSlide(form);
    ShowNextSlide(form);
    // The second slide has no sound: its call carries no name, which stops the first slide's sound.
    EXPECT_EQ(Wave->Played, (QStringList{TempPath("pictures/one.wav"), QString()}));
    EXPECT_TRUE(Player->Calls.isEmpty());
    Key();
    EXPECT_EQ(Wave->Played.last(), QString());  // the end of the show stops it too
}

TEST_F(SlideShowTest, SoundModeTwoHoldsTheSlideWhileItsSoundPlays) {
    Colour("a.bmp", Qt::red);
    Colour("b.bmp", Qt::green);
    WriteFile(TempPath("pictures/show.txt"), "SOUNDSYNC=2\r\nIMAGE=a.bmp\r\nSOUND=one.wav\r\nIMAGE=b.bmp\r\n");
    Brindlewick::Settings.AllImages = 0;
    Brindlewick::Settings.ImageListFile = QStringLiteral("show.txt");
    MainForm& form = Open();
    ShowNextSlide(form);
    EXPECT_EQ(Player->Name, TempPath("pictures/one.wav"));
    EXPECT_EQ(Player->Calls.last(), "play");
    EXPECT_EQ(Player->State, MediaPlayerControl::Playing);
    ShowNextSlide(form);  // still playing: the slide stays
    EXPECT_EQ(Brindlewick::Slides.CurrentImage, 0);
    Player->State = MediaPlayerControl::Stopped;
    ShowNextSlide(form);
    EXPECT_EQ(Brindlewick::Slides.CurrentImage, 1);
    EXPECT_EQ(Player->Name, "");  // a slide without a sound
}

TEST_F(SlideShowTest, SoundModeThreeCyclesTheListIndependently) {
    Colour("a.bmp", Qt::red);
    WriteFile(TempPath("pictures/show.txt"),
              "SOUNDASYNC\r\nSOUND=0.wav\r\nSOUND=1.wav\r\nSOUND=2.wav\r\nIMAGE=a.bmp\r\n");
    Brindlewick::Settings.AllImages = 0;
    Brindlewick::Settings.ImageListFile = QStringLiteral("show.txt");
    MainForm& form = Open();
    EXPECT_FALSE(form.Timer2.isActive());
    ShowNextSlide(form);
    EXPECT_TRUE(form.Timer2.isActive());
    EXPECT_EQ(form.Sounds->AsyncSoundPending, 0);
    QStringList played;
    for (int i = 0; i < 4; ++i) {
        form.Timer2_Timer();
        played << QFileInfo(Player->Name).fileName();
        form.Timer2_Timer();  // still playing: nothing changes
        Player->State = MediaPlayerControl::Stopped;
    }
    EXPECT_EQ(played, (QStringList{"0.wav", "1.wav", "2.wav", "0.wav"}));
    EXPECT_TRUE(form.Label2->text().startsWith("Media Player="));
}

// Pacing on its own: the pause between steps and the timer pair.
class PacingTest : public ::testing::Test {
protected:
    QTimer Timer1, Timer2;
    qint16 Delay = 0, Exiting = 0;
    Pacing Pace{Timer1, Timer2, Delay, Exiting};

    // One step that pauses by divisor, then the end.
    static TransitionSteps OnePause(qint16 divisor) { co_yield divisor; }
    // Runs steps on the pace's step timer, handling events, until they are done; false after guardMs.
    bool RunSteps(TransitionSteps steps, int guardMs = 60000) {
        bool done = false;
        Pace.Run(std::move(steps), [&](std::exception_ptr) { done = true; });
        const QDeadlineTimer guard(guardMs);
        QTimer wake;
        wake.start(20);
        while (!done && !guard.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return done;
    }
};

TEST_F(PacingTest, PauseWaitsAtLeastItsTime) {
    Delay = 200;
    QElapsedTimer clock;
    for (const auto& [divisor, wait] : {std::pair<qint16, qint64>{1, 200}, {5, 40}, {10, 20}, {2, 100}}) {
        clock.start();
        RunSteps(OnePause(divisor));
        // The end time is counted in whole milliseconds of the tick count, as the product's clock
        // is: the wait may come out up to one tick short of its length measured from anywhere else.
        EXPECT_GE(clock.elapsed(), wait - 1) << divisor;
    }
}

TEST(PauseMilliseconds, RoundsHalvesToEven) {
    EXPECT_EQ(Pacing::PauseMilliseconds(200, 10), 20);
    EXPECT_EQ(Pacing::PauseMilliseconds(200, 1), 200);
    EXPECT_EQ(Pacing::PauseMilliseconds(200, 5), 40);
    EXPECT_EQ(Pacing::PauseMilliseconds(200, 2), 100);
    EXPECT_EQ(Pacing::PauseMilliseconds(25, 10), 2);
    EXPECT_EQ(Pacing::PauseMilliseconds(35, 10), 4);
    EXPECT_EQ(Pacing::PauseMilliseconds(0, 10), 0);
}

TEST_F(PacingTest, PauseWithNoDelayReturnsAfterOnePassAndExitingEndsAWait) {
    Delay = 0;
    bool handled = false;
    QTimer::singleShot(0, [&] { handled = true; });
    RunSteps(OnePause(1));
    EXPECT_TRUE(handled);  // pending events were handled in that one pass

    // A pause longer than the guard: only the show's exit can end it in time.
    Delay = 32000;
    QTimer::singleShot(10, [&] {
        Exiting = -1;
        Pace.Interrupt();
    });
    EXPECT_TRUE(RunSteps(OnePause(1), 20000));
    EXPECT_EQ(Exiting, -1);
}

// Steps run one at a time from the event loop, each pause after the step that names it, and a
// show that starts exiting draws no further step; an error in a step reaches the end.
TEST_F(PacingTest, StepsComeOneAtATimeAndNoneOnceExiting) {
    QStringList log;
    const auto steps = [&](int count, int exitAfter) -> TransitionSteps {
        for (int i = 1; i <= count; ++i) {
            log << QString::number(i);
            if (i == exitAfter) Exiting = -1;
            co_yield qint16(1);
        }
    };
    bool returned = false;
    bool done = false;
    Pace.Run(steps(3, 0), [&](std::exception_ptr) { done = true; });
    returned = true;
    EXPECT_EQ(log, QStringList{"1"});  // the first step at once, the rest from the event loop
    EXPECT_FALSE(done);
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(returned);
    EXPECT_EQ(log, (QStringList{"1", "2", "3"}));

    log.clear();
    done = false;
    EXPECT_TRUE(RunSteps(steps(5, 2)));
    EXPECT_EQ(log, (QStringList{"1", "2"}));
    Exiting = 0;

    std::exception_ptr error;
    Pace.Run([]() -> TransitionSteps {
        co_yield qint16(1);
        throw PlatformError(QStringLiteral("a bad step"));
    }(), [&](std::exception_ptr e) { error = e, done = true; });
    done = false;
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(error);
    EXPECT_THROW(std::rethrow_exception(error), PlatformError);
}

TEST_F(PacingTest, TimerPairRestoresWhatItFoundAlsoNested) {
    Timer1.setInterval(10000);
    Timer2.setInterval(1000);
    Timer1.start();
    const Pacing::Restart outer = Pace.DisableTimers();
    EXPECT_EQ(outer.Restart1, -1);
    EXPECT_EQ(outer.Restart2, 0);
    EXPECT_FALSE(Timer1.isActive());
    const Pacing::Restart inner = Pace.DisableTimers();
    EXPECT_EQ(inner.Restart1, 0);
    Pace.EnableTimers(inner);
    EXPECT_FALSE(Timer1.isActive());
    Pace.EnableTimers(outer);
    EXPECT_TRUE(Timer1.isActive());
    EXPECT_FALSE(Timer2.isActive());
}

TEST(PointerDisplay, CountsLikeTheDesktopCounter) {
    PointerDisplay pointer;
    EXPECT_EQ(pointer.ShowCursor(false), -1);
    pointer.HideFully();
    EXPECT_EQ(pointer.Counter(), -6);
    pointer.ShowFully();
    EXPECT_EQ(pointer.Counter(), 6);
}

TEST(MediaPlayer, EmptyOrMissingFileReadsAsNotPlaying) {
    MediaPlayer player;
    player.SetFileName(QString());
    EXPECT_NE(player.PlayState(), MediaPlayerControl::Playing);
    player.SetFileName(QStringLiteral("/no/such/sound.wav"));
    player.Play();
    EXPECT_NE(player.PlayState(), MediaPlayerControl::Playing);
    player.Stop();
}

}  // namespace
