#include "show/MainForm.h"

#include "platform/BuiltInPictures.h"
#include "platform/DesktopSession.h"
#include "platform/Files.h"
#include "platform/ForeignWindow.h"
#include "core/PlatformError.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/TempFolder.h"
#include "show/CommentLabel.h"
#include "show/PicturePlacement.h"
#include "show/Playlist.h"
#include "show/Sequencing.h"
#include "showfile/ShowReader.h"
#include "platform/RunningProgram.h"
#include "core/ProgramState.h"
#include "core/NumberConventions.h"
#include "core/SharedRoutines.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Each step of the load handler is skipped on error and the next one runs.
template <typename Step>
void Skippable(Step step) {
    try {
        step();
    } catch (const PlatformError&) {
    }
}

// What of a comment can be seen at all: the lines that fit in the window's height, each cut to
// what fits in its width, so laying out the label costs no more than a screenful of text.
QString VisiblePart(const QString& text, int lines, int columns) {
    QStringList kept = text.split(QLatin1Char('\n'));
    if (kept.size() > lines) kept.resize(lines);
    for (QString& line : kept) line.truncate(columns);
    return kept.join(QLatin1Char('\n'));
}

// Where the show draws a slide's picture, so that it is decoded at that size and scaled once:
// over the whole window when stretched without keeping proportions, else its own box.
SlideDecodeTarget SlideTarget(const QWidget& window) {
    using namespace Brindlewick;
    return {window.size(), double(Startup.TwipsPerPixelX), double(Startup.TwipsPerPixelY),
            Settings.FullScreen == 1 && Settings.KeepProportions == 0};
}

}  // namespace

QString TempPictureFile() { return TempFolder::PrivateFolder() + QStringLiteral("/Glimmerhaven.pic"); }

MainForm::Services MainForm::DefaultServices() {
    Services services;
    services.Player = std::make_unique<MediaPlayer>();
    services.Wave = std::make_unique<WaveSound>();
    services.VerifyPassword = PasswordCheck::VerifyScreenSavePwd;
    services.SecondsSinceMidnight = [] { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; };
    services.EndProgram = [] { EndProcessNow(0); };
    services.CannotLock = [] {
        std::fputs("glimmerhaven: cannot take the keyboard; another program holds it\n", stderr);
        EndProcessNow(1);
    };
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

    Label1 = new CommentLabel(this);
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
    SlideSound = Desktop.Wave ? std::move(Desktop.Wave) : std::make_unique<WaveSound>();
    MediaPlayer1->Visible = false;
    // An interval lasts what it says, to the millisecond, and never ends early.
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer2.setTimerType(Qt::PreciseTimer);
    Timer2.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &MainForm::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &MainForm::Timer2_Timer);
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
        if (Startup.StandAloneMode)
            ReadSCR(RunningProgram::RunningFile(), Slides, Positions);
        else
            LoadFiles(Settings, Slides);
    });
    Skippable([&] { Busy = Numbers::False; });
    Skippable([&] {
        if (Slides.SoundMode == 2) Timer1.setInterval(500);
        if (Slides.SoundMode == 2 || Slides.SoundMode == 3) MediaPlayer1->AutoRewind = true;
    });
    bool locked = true;
    Skippable([&] {
        if (Hosted)
            FollowHost();
        else if (Session)
            Session->Cover(*this);
        else
            locked = CoverScreens();
        Picture1->setGeometry(rect());
    });
    if (!locked) return;  // a lock that cannot hold the keyboard is no lock: nothing is shown
    Skippable([&] {
        if (!Hosted) UsePassword = PasswordSwitch();
    });
    Skippable([&] { GetPlatformId(); });
    Skippable([&] {
        if (PasswordApplies()) DesktopSession::ScreenSaverRunning(true);
    });
    Skippable([&] {
        if (!Hosted) Pointer.HideFully();
    });
    Skippable([&] { Timer1.start(); });
    Trace(QStringLiteral("E: MainForm Form_Load"));
}

qint16 MainForm::PasswordSwitch() const {
    // A show started to lock asks the password whatever the switch says.
    if (Brindlewick::Startup.LockRequested) return 1;
    return Numbers::ToInt16(Numbers::LenientNumber(GetRegString(
        Registry::HKeyCurrentUser, QStringLiteral("Control Panel\\Desktop"), QStringLiteral("ScreenSaveUsePassword"))));
}

bool MainForm::CoverScreens() {
    Covers = std::make_unique<ScreenCover>(*this, std::move(Desktop.Lock));
    Covers->Input = [this] { AskToClose(); };
    Covers->Moved = [this] { MouseMoved(); };
    // Without the password switch a show may go on without the keyboard; with it, it may not.
    if (!Covers->TakeInput() && Brindlewick::Startup.PlatformId != 2 && PasswordSwitch() != 0) {
        if (Desktop.CannotLock) Desktop.CannotLock();
        return false;
    }
    Covers->CoverScreens();
    return true;
}

bool MainForm::PasswordApplies() const { return Brindlewick::Startup.PlatformId != 2 && UsePassword != 0; }

void MainForm::Timer1_Timer() {
    while (Busy && !Exiting) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    LoadImage();
}

QSize MainForm::WindowTwips() const {
    return QSize(width() * Brindlewick::Startup.TwipsPerPixelX, height() * Brindlewick::Startup.TwipsPerPixelY);
}

void MainForm::SetPicture1Twips(const QRect& twips, bool slide) {
    const double tppX = Brindlewick::Startup.TwipsPerPixelX, tppY = Brindlewick::Startup.TwipsPerPixelY;
    const QRect box(int(std::lround(twips.x() / tppX)), int(std::lround(twips.y() / tppY)),
                    std::max(1, int(std::lround(twips.width() / tppX))), std::max(1, int(std::lround(twips.height() / tppY))));
    // The new picture comes in over what the screen shows now (the previous slide's comment goes
    // with it): a slide over the whole screen on the window's own picture, the other transitions
    // over Picture1 at its new place, with the window around it emptied.
    if (slide || Picture1->isHidden() || Picture1->geometry() != box) Picture1->PaintOnto(FormImage);
    if (slide) {
        Picture1->hide();
        Picture1->setGeometry(box);
        return;
    }
    Picture1->MoveOver(box, FormImage);
    FormImage.fill(Qt::black);
    update();
}

void MainForm::LoadImage() {
    if (Exiting) return;
    Trace(QStringLiteral("S: MainForm LoadImage"));
    try {
        ShowSlide();
    } catch (const PlatformError& error) {
        ShowFailure(error.Description);
    }
    Busy = Numbers::False;
    Trace(QStringLiteral("E: MainForm LoadImage"));
}

void MainForm::ShowSlide() {
    using namespace Brindlewick;
    // In sound mode 2 the slide stays until its sound has ended.
    if (Slides.SoundMode == 2 && MediaPlayer1->PlayState() == MediaPlayerControl::Playing) return;
    Busy = Numbers::True;
    Label1->hide();
    Label1->clear();
    // The previous picture stays on the screen until the new one is drawn over it (Picture1 placed).

    // Input is handled while a picture is prepared (a metafile is drawn that way, so a key ends the
    // show at once): no tick may start another slide meanwhile.
    const Pacing::Restart preparing = Pace.DisableTimers();
    auto resume = qScopeGuard([&] { Pace.EnableTimers(preparing); });
    const int count = int(Slides.ImageNames.size());
    const double tppX = Startup.TwipsPerPixelX, tppY = Startup.TwipsPerPixelY;
    if (count == 0) {
        Image1 = Image2;
        Slides.CurrentImage = 0;
    } else {
        Slides.CurrentImage = qint16(Sequencing::NextSlide(count, Slides.CurrentImage, Settings.ImageOrderRandom == 1, Rnd));
        if (Startup.StandAloneMode) {
            // The slide's picture comes out of the running file; a slide without one keeps the
            // previous picture on the screen and only plays its sound.
            const QString picture = TempPictureFile();
            const Pacing::Restart restart = Pace.DisableTimers();
            bool copied = false;
            try {
                copied = LoadImbeddedImage(RunningProgram::RunningFile(), Positions, Slides.CurrentImage, picture, Exiting);
            } catch (...) {
                Pace.EnableTimers(restart);
                throw;
            }
            Pace.EnableTimers(restart);
            if (!copied) {
                if (!Exiting) StartSlideSound();
                return;
            }
            Image1 = LoadPictureFitted(picture, SlideTarget(*this), tppX, tppY);
            Label2->setText(Slides.ImageNames[Slides.CurrentImage]);
        } else {
            const QString entry = Slides.ImageNames[Slides.CurrentImage];
            if (std::optional<Picture> ready = NextPicture.Take(entry, SlideTarget(*this)))
                Image1 = std::move(*ready);
            else
                Image1 = LoadPictureFitted(entry, SlideTarget(*this), tppX, tppY);
            Label2->setText(entry);
        }
    }

    const QSize window = WindowTwips();
    const PicturePlacement place(window, Image1.NaturalTwips());
    const double r1 = Rnd(), r2 = Rnd();
    const qint32 rx = place.RandomOffsetX(r1);
    const qint32 ry = place.RandomOffsetY(r2);

    const QString name = Sequencing::TransitionName(Slides.Dissolves[size_t(Slides.CurrentImage)], Settings.DissolveType,
                                                    Dissolve, Rnd);
    const bool stretched = Settings.FullScreen == 1 && !name.startsWith(QLatin1String("Slide"));
    // Shown at natural size, a picture larger than the window is measured by its box from here on:
    // the grid, the slides and the plain copies all see it at that size.
    const QSize source = place.Source(stretched);
    SetPicture1Twips(place.Picture1(stretched, Settings.KeepProportions != 0, Settings.ImagePositionRandom != 0, rx, ry),
                     SlidesOnTheWindow(name, source, window));
    const QSize sourcePixels(int(std::lround(source.width() / tppX)), int(std::lround(source.height() / tppY)));
    if (source != Image1.NaturalTwips()) Image1 = Image1.ShownAt(source, sourcePixels);
    Geometry.SetSource(source, Settings.Blocks);
    Geometry.FudgeX = Numbers::ToInt32(tppX);
    Geometry.FudgeY = Numbers::ToInt32(tppY);
    Geometry.SetTarget(QSize(Picture1->width() * tppX, Picture1->height() * tppY), Settings.Blocks);
    Image1.PrepareForSize(stretched ? Picture1->size() : sourcePixels);
    resume.dismiss();
    Pace.EnableTimers(preparing);

    const Pacing::Restart restart = Pace.DisableTimers();
    try {
        TransitionContext context = Transition();
        RunTransition(name, context);
    } catch (...) {
        // One bad slide must not freeze the show: the timers run again whatever happened.
        Pace.EnableTimers(restart);
        throw;
    }
    Pace.EnableTimers(restart);
    Label2->setText(QStringLiteral("Dissolve=") + name);

    ShowComment(Slides.Comments[size_t(Slides.CurrentImage)]);
    if (!Exiting) StartSlideSound();
    PreloadNextSlide();
}

void MainForm::PreloadNextSlide() {
    using namespace Brindlewick;
    // Only where the next slide is already known: list order, or a single slide.
    const int count = int(Slides.ImageNames.size());
    if (count == 0 || Startup.StandAloneMode || (Settings.ImageOrderRandom == 1 && count > 1)) return;
    const int next = Sequencing::NextSlide(count, Slides.CurrentImage, false, {});
    NextPicture.Request(Slides.ImageNames[next], SlideTarget(*this));
}

void MainForm::ShowComment(const QString& comment) {
    Label1->hide();
    if (comment.isEmpty()) return;
    // Line breaks in any of the stored forms: "^", CR LF from a template.
    QString text = UnModifyComment(comment);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    ShowLabel1(text);
    Label1->repaint();
}

void MainForm::ShowLabel1(const QString& text) {
    // Light text at the bottom left, as high as its lines, readable at any screen size, a little
    // way in from the screen's edges.
    QFont font = Label1->font();
    const int pixels = std::max(14, height() / 40);
    font.setPixelSize(pixels);
    Label1->setText(VisiblePart(text, height() / pixels + 1, width() / 2 + 1));
    Label1->setFont(font);
    Label1->adjustSize();
    const int margin = CommentMargin();
    Label1->move(margin + int(std::lround(5.0 / Brindlewick::Startup.TwipsPerPixelX)), height() - Label1->height() - margin);
    Label1->show();
    Label1->raise();
}

int MainForm::CommentMargin() const { return std::max(4, height() / 120); }

void MainForm::ShowFailure(const QString& description) {
    using namespace Brindlewick;
    Image1 = Image2;
    ShowLabel1(description);
    const QSize window = WindowTwips();
    const QSize picture = Image2.NaturalTwips();
    SetPicture1Twips(QRect((window.width() - picture.width()) / 2, (window.height() - picture.height()) / 2,
                           picture.width(), picture.height()),
                     false);
    QString temporary;
    Skippable([&] { temporary = TempPictureFile(); });
    Label2->setText(Slides.ImageNames.value(Slides.CurrentImage) + QStringLiteral(" / ") + temporary);
    TransitionContext context = Transition();
    NormalDisplay(context);
    PreloadNextSlide();
}

void MainForm::StartSlideSound() {
    using namespace Brindlewick;
    const QString sound = Slides.Sounds[size_t(std::clamp<int>(Slides.CurrentImage, 0, TableSize - 1))];
    switch (Slides.SoundMode) {
    case 1:
    case 2:
        if (Startup.StandAloneMode) {
            // Both modes play an embedded sound through the player; they differ only in the wait.
            const QString embedded = ExtractSound(Slides.CurrentImage);
            if (!embedded.isEmpty()) {
                MediaPlayer1->Stop();
                MediaPlayer1->SetFileName(embedded);
                MediaPlayer1->Play();
            }
        } else if (Slides.SoundMode == 1) {
            // A slide without a sound stops the one before it.
            SlideSound->PlaySound(sound);
        } else {
            MediaPlayer1->SetFileName(sound);
            MediaPlayer1->Play();
            Label2->setText(QStringLiteral("Play"));
        }
        break;
    case 3:
        if (AsyncSoundPending) {
            Timer2.start();
            AsyncSoundPending = Numbers::False;
        }
        break;
    default:
        break;
    }
}

void MainForm::Timer2_Timer() {
    using namespace Brindlewick;
    if (Exiting || Slides.SoundMode != 3) return;
    const int state = MediaPlayer1->PlayState();
    Label2->setText(QStringLiteral("Media Player=%1").arg(state));
    if (state != MediaPlayerControl::Stopped && state != MediaPlayerControl::Paused && state != MediaPlayerControl::Closed)
        return;
    AsyncSoundIndex = qint16(AsyncSoundIndex + 1);
    if (AsyncSoundIndex > Slides.LastSoundIndex) AsyncSoundIndex = 0;
    if (!Startup.StandAloneMode) {
        MediaPlayer1->SetFileName(Slides.Sounds[size_t(AsyncSoundIndex)]);
        return;
    }
    try {
        const QString embedded = ExtractSound(AsyncSoundIndex);
        if (!embedded.isEmpty()) MediaPlayer1->SetFileName(embedded);
    } catch (const PlatformError&) {
        // An unreadable embedded sound is skipped; the list goes on at the next tick.
    }
}

QString MainForm::ExtractSound(int index) {
    // The player lets go of the previous temporary sound before it is written again.
    MediaPlayer1->Visible = false;
    MediaPlayer1->Stop();
    MediaPlayer1->SetFileName(QString());
    const Pacing::Restart restart = Pace.DisableTimers();
    QString path;
    try {
        path = LoadImbeddedSound(RunningProgram::RunningFile(), Brindlewick::Positions, index, TempFolder::PrivateFolder(),
                                 Exiting);
    } catch (...) {
        Pace.EnableTimers(restart);
        throw;
    }
    Pace.EnableTimers(restart);
    return path;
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

void MainForm::resizeEvent(QResizeEvent*) { FormImage = KeepingPicture(FormImage, size(), Qt::black); }

void MainForm::mouseMoveEvent(QMouseEvent*) { MouseMoved(); }
void MainForm::mousePressEvent(QMouseEvent*) { AskToClose(); }
void MainForm::mouseReleaseEvent(QMouseEvent*) { AskToClose(); }
void MainForm::mouseDoubleClickEvent(QMouseEvent*) { AskToClose(); }
void MainForm::keyPressEvent(QKeyEvent*) { AskToClose(); }

void MainForm::closeEvent(QCloseEvent* event) {
    Trace(QStringLiteral("S: MainForm Form_QueryUnload"));
    if (Verifying) {
        // A close request while the password prompt asks is input like any other: the prompt stays.
        event->ignore();
        return;
    }
    if (!Exiting && PasswordApplies()) {
        Pointer.ShowFully();
        Verifying = true;
        // The prompt is a part of this window: the hold on keyboard and pointer stays throughout.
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

void MainForm::FollowHost() {
    // The host's size now and whenever it changes; the next slide is laid out for it.
    resize(ForeignWindow::ClientSize(HostWindow).expandedTo(QSize(1, 1)));
    if (!ForeignWindow::EmbedInto(*this, HostWindow, QPoint(0, 0)))
        throw PlatformError(QStringLiteral("The window to show in is not there"));
    HostTimer.setInterval(500);
    connect(&HostTimer, &QTimer::timeout, this, [this] {
        if (!ForeignWindow::Exists(HostWindow)) {
            EndWithoutInput();
            return;
        }
        const QSize host = ForeignWindow::ClientSize(HostWindow);
        if (host != size() && !host.isEmpty()) resize(host);
    });
    HostTimer.start();
}

void MainForm::EndWithoutInput() {
    if (Exiting) return;
    Exiting = Numbers::True;
    Pace.Interrupt();
    HostTimer.stop();
    // The embedded sounds extracted for this show go with it, as the picture does.
    Skippable([] {
        const QString folder = TempFolder::PrivateFolder();
        for (const QString& name : Files::ListFiles(folder, QStringLiteral("Glimmerhaven.*")))
            if (name != QLatin1String("Glimmerhaven.pic")) Files::DeleteFile(folder + QLatin1Char('/') + name);
    });
    Form_Unload();
}

void MainForm::Form_Unload() {
    using namespace Brindlewick;
    Trace(QStringLiteral("S: MainForm Form_Unload"));
    if (Slides.SoundMode == 3) MediaPlayer1->Stop();
    if (Slides.SoundMode == 1) SlideSound->PlaySound(QString());
    Pointer.ShowFully();
    if (PasswordApplies()) Startup.ApiResult = DesktopSession::ScreenSaverRunning(false);
    Skippable([] {
        const QString picture = TempPictureFile();
        if (Files::FileExists(picture)) Files::DeleteFile(picture);
    });
    if (Session) Session->Unlock();
    Desktop.EndProgram();
}
