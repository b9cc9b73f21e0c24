#include "show/MainForm.h"

#include "platform/BuiltInPictures.h"
#include "platform/DesktopSession.h"
#include "platform/Files.h"
#include "platform/PlatformError.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/TempFolder.h"
#include "show/Playlist.h"
#include "startup/Brindlewick.h"
#include "startup/NumberConventions.h"
#include "startup/SharedRoutines.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTime>

namespace {

// Each step of the load handler is skipped on error and the next one runs.
template <typename Step>
void Skippable(Step step) {
    try {
        step();
    } catch (const PlatformError&) {
    }
}

}  // namespace

QString TempPictureFile() { return TempFolder::PrivateFolder() + QStringLiteral("/Glimmerhaven.pic"); }

MainForm::Services MainForm::DefaultServices() {
    Services services;
    services.Player = std::make_unique<MediaPlayer>();
    services.VerifyPassword = PasswordCheck::VerifyScreenSavePwd;
    services.SecondsSinceMidnight = [] { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; };
    services.EndProgram = [] { EndProcessNow(0); };
    return services;
}

MainForm::MainForm(Services services)
    : Pace(Timer1, Timer2, Brindlewick::Settings.DissolveDelay, Exiting), Desktop(std::move(services)) {
    setWindowTitle(QLatin1String(Brindlewick::ShowWindowCaption));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);

    Picture1 = new PictureBox(this);
    connect(Picture1, &PictureBox::Clicked, this, &MainForm::AskToClose);
    connect(Picture1, &PictureBox::DoubleClicked, this, &MainForm::AskToClose);
    connect(Picture1, &PictureBox::MouseDown, this, &MainForm::AskToClose);
    connect(Picture1, &PictureBox::KeyPressed, this, &MainForm::AskToClose);
    connect(Picture1, &PictureBox::MouseMoved, this, &MainForm::MouseMoved);

    Label1 = new QLabel(this);
    Label1->setStyleSheet(QStringLiteral("color: #f0f0f0; background: transparent;"));
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label1->hide();
    Label2 = new QLabel(this);
    Label2->hide();

    pctBlank = QImage(64, 64, QImage::Format_RGB32);
    pctBlank.fill(Qt::black);
    const double tppX = Brindlewick::Startup.TwipsPerPixelX, tppY = Brindlewick::Startup.TwipsPerPixelY;
    Blank = Picture::FromImage(pctBlank, tppX, tppY);
    Picture1Surface = std::make_unique<ImageSurface>(*Picture1, Picture1->Surface(), tppX, tppY);
    FormSurface = std::make_unique<ImageSurface>(*this, FormImage, tppX, tppY);
    Image2 = BuiltInPictures::FallbackPicture(Brindlewick::Startup.TwipsPerPixelX, Brindlewick::Startup.TwipsPerPixelY);

    MediaPlayer1 = std::move(Desktop.Player);
    MediaPlayer1->Visible = false;
    Timer1.setTimerType(Qt::CoarseTimer);
    Timer2.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &MainForm::Timer1_Timer);
}

void MainForm::Form_Load() {
    using namespace Brindlewick;
    Trace(QStringLiteral("S: MainForm Form_Load"));
    Skippable([&] {
        Slides.SoundMode = 0;
        AsyncSoundPending = Numbers::True;
    });
    Skippable([&] { Timer1.setInterval(Settings.ImageInterval * 1000); });
    Skippable([&] {
        Label2->hide();
        Label2->setText(QStringLiteral("hi!"));
    });
    Skippable([&] { AsyncSoundIndex = -1; });
    Skippable([&] {
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        Picture1->Clear();
    });
    Skippable([&] { Slides.CurrentImage = -1; });
    Skippable([&] {
        // A self-contained show reads its own show data; until its reader is built here the
        // playlist stays empty and the built-in picture is shown.
        if (!Startup.StandAloneMode) LoadFiles(Settings, Slides);
    });
    Skippable([&] { Busy = Numbers::False; });
    Skippable([&] {
        if (Slides.SoundMode == 2) Timer1.setInterval(500);
        if (Slides.SoundMode == 2 || Slides.SoundMode == 3) MediaPlayer1->AutoRewind = true;
    });
    Skippable([&] {
        DesktopSession::ShowFullScreenOnTop(*this);
        Picture1->setGeometry(rect());
    });
    Skippable([&] {
        UsePassword = Numbers::ToInt16(Numbers::LenientNumber(
            GetRegString(Registry::HKeyCurrentUser, QStringLiteral("Control Panel\\Desktop"),
                         QStringLiteral("ScreenSaveUsePassword"))));
    });
    Skippable([&] { GetPlatformId(); });
    Skippable([&] {
        if (PasswordApplies()) DesktopSession::ScreenSaverRunning(true);
    });
    Skippable([&] { Pointer.HideFully(); });
    Skippable([&] { Timer1.start(); });
    Trace(QStringLiteral("E: MainForm Form_Load"));
}

bool MainForm::PasswordApplies() const { return Brindlewick::Startup.PlatformId != 2 && UsePassword != 0; }

void MainForm::Timer1_Timer() {
    while (Busy && !Exiting) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    LoadImage();
}

void MainForm::LoadImage() {
    // The slides themselves (choice, picture, transition, comment, sound) come with the show's
    // sequencing; the window, its pacing and its exit are ready for them.
}

void MainForm::MouseMoved() {
    if (Exiting || Brindlewick::Settings.IgnoreMouse != 0) return;
    if (Moves.Move(Desktop.SecondsSinceMidnight(), Brindlewick::Settings.MouseSensitivity)) AskToClose();
}

void MainForm::AskToClose() {
    if (Verifying) return;  // the password prompt is already asking
    close();
}

TransitionContext MainForm::Transition() {
    return TransitionContext{*Picture1Surface,
                             *FormSurface,
                             Image1,
                             Blank,
                             Geometry,
                             Brindlewick::Settings.Blocks,
                             Exiting,
                             [this](qint16 divisor) { Pace.Pause(divisor); },
                             [] { return Brindlewick::Rnd(); },
                             [this](const QString& text) { Label2->setText(text); }};
}

void MainForm::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    painter.drawImage(event->rect(), FormImage, event->rect());
}

void MainForm::resizeEvent(QResizeEvent*) {
    QImage resized(size(), QImage::Format_RGB32);
    resized.fill(Qt::black);
    QPainter painter(&resized);
    if (!FormImage.isNull()) painter.drawImage(0, 0, FormImage);
    painter.end();
    FormImage = resized;
}

void MainForm::mouseMoveEvent(QMouseEvent*) { MouseMoved(); }
void MainForm::mousePressEvent(QMouseEvent*) { AskToClose(); }
void MainForm::mouseReleaseEvent(QMouseEvent*) { AskToClose(); }
void MainForm::mouseDoubleClickEvent(QMouseEvent*) { AskToClose(); }
void MainForm::keyPressEvent(QKeyEvent*) { AskToClose(); }

void MainForm::closeEvent(QCloseEvent* event) {
    Trace(QStringLiteral("S: MainForm Form_QueryUnload"));
    if (!Exiting && PasswordApplies()) {
        Pointer.ShowFully();
        Verifying = true;
        const bool correct = Desktop.VerifyPassword(this);
        Verifying = false;
        if (!correct) {
            // The show goes on as before, and the mouse has to travel the whole way again.
            Pointer.HideFully();
            Moves.MouseMoves = 0;
            event->ignore();
            return;
        }
    }
    Exiting = Numbers::True;
    Pace.Interrupt();
    event->accept();
    Form_Unload();
}

void MainForm::Form_Unload() {
    using namespace Brindlewick;
    Trace(QStringLiteral("S: MainForm Form_Unload"));
    if (Slides.SoundMode == 3) MediaPlayer1->Stop();
    if (Slides.SoundMode == 1) SlideSound.PlaySound(QString());
    Pointer.ShowFully();
    if (PasswordApplies()) Startup.ApiResult = DesktopSession::ScreenSaverRunning(false);
    Skippable([] {
        const QString picture = TempPictureFile();
        if (Files::FileExists(picture)) Files::DeleteFile(picture);
    });
    Desktop.EndProgram();
}
