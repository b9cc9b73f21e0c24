#include "show/MainForm.h"

#include "core/NumberConventions.h"
#include "core/PlatformError.h"
#include "core/SharedRoutines.h"
#include "picture/BuiltInPictures.h"
#include "platform/DesktopSession.h"
#include "picture/PhotoDate.h"
#include "platform/RunningProgram.h"
#include "platform/TempFolder.h"
#include "platform/UserFolders.h"
#include "show/Backdrop.h"
#include "show/CommentLabel.h"
#include "show/PasswordSwitch.h"
#include "show/Sequencing.h"
#include "widgets/PasswordPrompt.h"
#include "show/SlideCaption.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QCursor>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A step of the load handler that can fail is skipped on error, and the next one runs.
template <typename Step>
void Skippable(Step step) {
    try {
        step();
    } catch (const PlatformError&) {
    }
}

}  // namespace

// An answer to what the slide waits for, taken once: a second answer to the same wait (the memories'
// dates and their patience both answer one), or any that comes once the slide has gone on or ended,
// is dropped.
template <typename Step>
auto MainForm::Answer(Step step) {
    return [this, awaited = Awaited, step = std::move(step)](auto&&... outcome) mutable {
        if (awaited != Awaited) return;
        ++Awaited;
        step(std::forward<decltype(outcome)>(outcome)...);
    };
}

MainForm::MainForm(ShowContext show, Services services, MainForm* leader)
    : Leader(leader), Pace(Timer1, Timer2, show.Settings.DissolveDelay, Exiting), Show(std::move(show)),
      Desktop(std::move(services)) {
    setWindowTitle(QLatin1String(Brindlewick::ShowWindowCaption));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);

    Picture1 = new PictureBox(this);
    connect(Picture1, &PictureBox::Clicked, this, &MainForm::AskToClose);
    connect(Picture1, &PictureBox::DoubleClicked, this, &MainForm::AskToClose);
    connect(Picture1, &PictureBox::MouseDown, this, &MainForm::AskToClose);
    connect(Picture1, &PictureBox::MouseMoved, this, &MainForm::MouseMoved);

    Label1 = new CommentLabel(this);
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label1->hide();
    Label2 = new QLabel(this);
    Label2->hide();
    Keys = std::make_unique<ShowKeys>(ShowKeys::Parts{*this, Timer1, Busy, Exiting, [this](ShowKeys::Action action) { StepTo(action); }});

    pctBlank = QImage(64, 64, QImage::Format_RGB32);
    pctBlank.fill(Qt::black);
    const double tppX = Show.Startup.TwipsPerPixelX, tppY = Show.Startup.TwipsPerPixelY;
    Blank = Picture::FromImage(pctBlank, tppX, tppY);
    auto picture1Surface = std::make_unique<ImageSurface>(*Picture1, Picture1->Surface(), tppX, tppY);
    Picture1->SetPictureStore([surface = picture1Surface.get()](QSize size) { return surface->NewPicture(size); });
    auto formSurface = std::make_unique<ImageSurface>(*this, FormImage, tppX, tppY);
    Painting = std::make_unique<ScreenPainting>(ScreenPainting::Parts{*this, FormImage, *Picture1, *Label1,
                                                                      formSurface->Direct(), picture1Surface->Direct(),
                                                                      [this] { return !Hosted(); }});
    Picture1Surface = std::move(picture1Surface);
    FormSurface = std::move(formSurface);
    Image2 = BuiltInPictures::FallbackPicture(tppX, tppY);

    MediaPlayer1 = std::move(Desktop.Player);
    SlideSound = Desktop.Wave ? std::move(Desktop.Wave) : std::make_unique<WaveSound>();
    MediaPlayer1->Visible = false;
    // An interval lasts what it says, to the millisecond, and never ends early.
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer2.setTimerType(Qt::PreciseTimer);
    Timer2.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &MainForm::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &MainForm::Timer2_Timer);
    // A close while a slide is prepared ends it without drawing, within a turn of the event loop.
    Pace.Interrupted = [this] {
        if (State == SlideState::Preparing) Pace.After(0, Answer([this] { EndSlide(true); }));
    };

    // The source is chosen once: the running file in a self-contained show, else the picture files.
    Pictures = PictureSource::For(Show, Exiting);
    Places = std::make_unique<ShuffleStore>(UserFolders::StateFolder());
    Order = std::make_unique<SlideOrder>(Show.Settings.ImageOrderRandom == 1, Show.Random, Places.get());
    Sounds = std::make_unique<SlideSounds>(SlideSounds::Parts{Show.Slides, *MediaPlayer1, *SlideSound, Timer2, Pace, Exiting,
                                                              [this](const QString& text) { Label2->setText(text); }});
    if (Show.Startup.StandAloneMode && !Leader) Sounds->FromShowFile(RunningProgram::RunningFile(), Show.Positions);
}

void MainForm::Form_Load() {
    Trace(QStringLiteral("S: MainForm Form_Load"));
    Sounds->Forget();
    Timer1.setInterval(Show.Settings.ImageInterval * 1000);
    Label2->hide();
    Label2->setText(QStringLiteral("hi!"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    Picture1->Clear();
    Show.Slides.CurrentImage = -1;
    ShownSlide = -1;
    // The screens are covered and the input held before the playlist or a picture is read: a
    // lock covers at once, however many pictures there are.
    bool locked = true;
    Skippable([&] { locked = TakeTheScreen(); });
    if (!locked) return;  // a lock that cannot hold the keyboard is no lock: nothing is shown
    Skippable([&] { Pictures->Load(); });
    Busy = Numbers::False;
    Sounds->Loaded(Timer1);
    Skippable([&] {
        if (!Hosted()) UsePassword = PasswordSwitch(Show.Startup);
    });
    if (PasswordApplies()) DesktopSession::ScreenSaverRunning(true);
    // A daemon's window is the daemon's: any key there ends the show, as the daemon expects.
    Keys->On = !Hosted() && Show.Settings.ShowKeys != 0;
    if (!Hosted()) Pointer.HideFully();
    Timer1.start();
    Trace(QStringLiteral("E: MainForm Form_Load"));
}

bool MainForm::TakeTheScreen() {
    if (!Desktop.Screen) Desktop.Screen = ScreenBackend::ForThisDesktop({});
    ScreenBackend::ShowParts parts;
    // Without the password switch a show may go on without the keyboard; with it, it may not. A
    // daemon's window has no input of the show's to hold.
    parts.Locks = !Hosted() && Show.Startup.PlatformId != 2 && PasswordSwitch(Show.Startup) != 0;
    parts.Across = Show.Settings.Screens == 2;
    if (Show.Settings.Screens == 1) parts.NewScreenWindow = [this] { return NewFollower(); };
    parts.Input = [this] { AskToClose(); };
    parts.Moved = [this] { MouseMoved(); };
    parts.Gone = [this] { EndWithoutInput(); };
    parts.CannotLock = Desktop.CannotLock;
    if (!Desktop.Screen->Take(*this, parts)) return false;
    Picture1->setGeometry(rect());
    return true;
}

bool MainForm::PasswordApplies() const { return Show.Startup.PlatformId != 2 && UsePassword != 0; }

void MainForm::Timer1_Timer() {
    if (Keys->Held()) {
        Timer1.stop();
        return;
    }
    // A tick while a slide is still prepared or drawn is taken as soon as that slide is on the screen.
    if (Busy) {
        TickWaiting = true;
        return;
    }
    LoadImage();
}

TwipScale MainForm::Scale() const { return {double(Show.Startup.TwipsPerPixelX), double(Show.Startup.TwipsPerPixelY)}; }

void MainForm::PlacePicture1(const QRect& box, bool slide, bool coversAtOnce) {
    // The new picture comes in over what the screen shows now (the previous slide's comment goes
    // with it): a slide over the whole screen on the window's own picture, the other transitions
    // over Picture1 at its new place, with the window around it emptied. A picture that covers all
    // of Picture1 in its first step leaves nothing of that to be seen, so it is not copied there.
    // Outside the new place of Picture1 the screen changes where it showed more than black: the
    // whole window while it has a picture of its own, else where Picture1 was.
    const QRegion shown = !FormImage.isNull() ? QRegion(rect()) : Picture1->isHidden() ? QRegion() : QRegion(Picture1->geometry());
    if (!coversAtOnce && (slide || Picture1->isHidden() || Picture1->geometry() != box)) Picture1->PaintOnto(WindowPicture());
    if (slide) {
        Picture1->hide();
        Picture1->setGeometry(box);
        // A slide comes in over its backdrop, and leaves it behind as it moves.
        if (PaintBackdrop(box)) update();
        return;
    }
    Picture1->MoveOver(box, coversAtOnce ? nullptr : &WindowPicture());
    if (PaintBackdrop(box)) {
        update();
        return;
    }
    // Around Picture1 the window is black now: its picture, as large as the screen, is let go
    // rather than kept filled with black, and is made again only when a slide or a new place of
    // Picture1 needs what the screen shows.
    FormImage = QImage();
    // Picture1 repaints itself where it moved or grew, and its transition brings the new picture.
    // Where the window draws itself, the black around it reaches the screen in the frame of the
    // transition's first step; a repaint would come a turn of the event loop after that step.
    if (!Painting->BlackOutWithPicture1(shown - box)) update(shown - box);
}

QImage& MainForm::WindowPicture() {
    if (FormImage.isNull()) {
        FormImage = QImage(size(), QImage::Format_RGB32);
        FormImage.fill(Qt::black);
    }
    return FormImage;
}

bool MainForm::PaintBackdrop(const QRect& box) {
    BackdropPicture = Picture();
    // Only a raster picture with bars around it has one; a metafile is drawn only once it is placed,
    // and the built-in picture of a failure or of an empty show stands on black.
    if (Show.Settings.Backdrop != 1 || Image1.IsMetafile() || Image1.Pixels().isNull() || box.contains(rect()) ||
        Image1.Pixels().cacheKey() == Image2.Pixels().cacheKey())
        return false;
    QImage backdrop = Backdrop::Of(Image1.Pixels(), size(), box);
    if (backdrop.isNull()) return false;
    FormImage = std::move(backdrop);
    BackdropPicture = Picture::FromImage(FormImage, Show.Startup.TwipsPerPixelX, Show.Startup.TwipsPerPixelY);
    return true;
}

void MainForm::LoadImage() { ShowStep(SlideStep::Timed); }

// One slide's road, from the tick to the screen, as a small state machine that the event loop
// drives: Preparing (the pictures listed so far, the memories of this day, the picture read on the
// preloader's thread), Transitioning (the transition's steps, on the show's step timer), Showing.
// Each wait hands back to the event loop, so keys, clicks and a close are handled meanwhile, and
// the show's two timers stay stopped from the start of Preparing to the end of the transition.
void MainForm::ShowStep(SlideStep step) {
    if (Exiting) return;
    if (Busy) {
        TickWaiting = true;
        return;
    }
    Trace(QStringLiteral("S: MainForm LoadImage"));
    ShowSlide(step);
}

void MainForm::StepTo(ShowKeys::Action action) {
    if (Exiting || Busy) return;
    // Back as far as the slide order's history goes; the slide it gives then comes as any other.
    if (action == ShowKeys::Action::Previous && !Order->StepBack()) return;
    // The slide comes at once, and its interval runs from the end of its transition (EndSlide).
    Timer1.stop();
    RestartAfterKey = true;
    ShowStep(SlideStep::Key);
}

void MainForm::ShowSlide(SlideStep step) {
    Brindlewick::SlideTable& slides = Show.Slides;
    // In sound mode 2 the slide stays until its sound has ended, unless a key moves on.
    if (step == SlideStep::Timed && Sounds->HoldsTheSlide()) return EndSlide(false);
    Busy = Numbers::True;
    State = SlideState::Preparing;
    // The first screen's slide is the slide table's: whatever changed it there is followed.
    if (!Leader) ShownSlide = slides.CurrentImage;
    if (Label1->isVisible()) LeftComment |= Label1->geometry();
    Label1->hide();
    Label1->clear();
    // The previous picture stays on the screen until the new one is drawn over it (Picture1 placed).
    // Input is handled while a picture is prepared and while the transition runs: no tick may start
    // another slide meanwhile, and one bad slide must not freeze the show.
    Hold.emplace(Pace);
    TakeListedPictures();
}

void MainForm::TakeListedPictures() {
    if (Exiting) return EndSlide(true);
    Brindlewick::SlideTable& slides = Show.Slides;
    try {
        // A folder being listed brings in what it has found so far; the first slide waits for its
        // first picture, or for the listing's end.
        Listed = Pictures->TakeListed();
        if (!Listed && slides.ImageNames.isEmpty())
            return Pictures->WhenListed(Answer([this] { TakeListedPictures(); }));
        // The first screen keeps the order; once the list is complete its memories of this day can be found.
        if (!Leader && Listed && !Order->IsListed()) {
            Order->Listed(Pictures->ListKey(), slides.ImageNames);
            StartMemories();
            // The first slide waits a moment for them: they are what the show begins with.
            if (Memories && !Memories->Known()) {
                const auto found = Answer([this] { ChooseSlide(); });
                Memories->WhenKnown(found);
                Pace.After(MemoriesPatience.count(), found);
                return;
            }
        }
    } catch (const PlatformError& error) {
        return SlideFailed(error);
    }
    ChooseSlide();
}

void MainForm::ChooseSlide() {
    if (Exiting) return EndSlide(true);
    Brindlewick::SlideTable& slides = Show.Slides;
    try {
        SlideCount = qint32(slides.ImageNames.size());
        if (SlideCount == 0) {
            // Once the list is complete: an empty folder or template says so.
            if (Listed) ExplainAnEmptyShow(Show);
            Image1 = Image2;
            SetShownSlide(0);
        } else {
            SetShownSlide(NextSlideHere(SlideCount));
            // Its own file, or its copy out of the show file, read on the source's reading thread
            // (decoded ahead where it could be): the slide goes on when the picture comes.
            auto taken = Answer([this](Preloader::Outcome outcome) { PictureTaken(std::move(outcome)); });
            const std::optional<QString> file = Pictures->PictureFile(ShownSlide);
            if (!file) return taken(Preloader::Outcome{});
            return Pictures->Reader().Load(*file, Pictures->Target(size()), std::move(taken));
        }
    } catch (const PlatformError& error) {
        return SlideFailed(error);
    }
    DrawSlide();
}

void MainForm::PictureTaken(Preloader::Outcome outcome) {
    Brindlewick::SlideTable& slides = Show.Slides;
    try {
        std::optional<Picture> picture = Exiting ? std::nullopt : outcome.Get();
        if (!picture) {
            // A slide of a show file without a picture keeps the previous one on the screen and
            // only plays its sound.
            if (!Exiting && !Leader) Sounds->Start(ShownSlide);
            return EndSlide(true);
        }
        Image1 = std::move(*picture);
        Label2->setText(slides.ImageNames[ShownSlide]);
    } catch (const PlatformError& error) {
        return SlideFailed(error);
    }
    DrawSlide();
}

void MainForm::DrawSlide() {
    const Brindlewick::SettingsState& settings = Show.Settings;
    Brindlewick::SlideTable& slides = Show.Slides;
    // Picture1 left unfilled for a first step that covers it, which then never came: it shows black.
    bool unfilled = false;
    try {
        // The place's two random numbers come before the transition's, as they always have.
        const SlideDraws draws{Show.Random(), Show.Random()};
        DrawnTransition = Sequencing::TransitionName(slides.At(ShownSlide).Transition, settings.DissolveType,
                                                     Show.Dissolve, Show.Random);
        const SlideLayout layout =
            LayoutSlide(size(), {Image1.NaturalTwips(), !Image1.IsMetafile() && !Image1.Pixels().hasAlphaChannel()},
                        settings, DrawnTransition, draws, Scale());
        // The previous comment leaves the screen now, just before anything of this slide reaches
        // it (a step goes to the screen at once, a hidden label's place only at the next repaint),
        // and not while the picture was still being read: it goes with its picture.
        ClearLeftComment();
        unfilled = layout.CoversAtOnce;
        PlacePicture1(layout.Box, layout.OnWindow, layout.CoversAtOnce);
        if (layout.SourceTwips != Image1.NaturalTwips()) Image1 = Image1.ShownAt(layout.SourceTwips, layout.SourcePixels);
        Geometry.SetSource(layout.SourceTwips, settings.Blocks);
        Geometry.FudgeX = layout.FudgeX;
        Geometry.FudgeY = layout.FudgeY;
        Geometry.SetTarget(layout.TargetTwips, settings.Blocks);
        Image1.PrepareForSize(layout.DrawPixels);
    } catch (const PlatformError& error) {
        if (unfilled) Picture1->Clear();
        return SlideFailed(error);
    }
    // The transition's steps, one at a time on the show's step timer, each pause in the event loop.
    State = SlideState::Transitioning;
    Drawing = std::make_unique<TransitionContext>(Transition());
    Pace.Run(RunTransition(DrawnTransition, *Drawing), Answer([this, unfilled](std::exception_ptr error) {
                 if (error && unfilled) Picture1->Clear();
                 TransitionDone(error);
             }));
}

void MainForm::ClearLeftComment() {
    if (!LeftComment.isEmpty()) repaint(LeftComment);
    LeftComment = QRect();
}

void MainForm::TransitionDone(std::exception_ptr error) {
    Picture1Surface->TransitionEnded();
    FormSurface->TransitionEnded();
    Drawing.reset();
    try {
        if (error) std::rethrow_exception(error);
        // Every pixel of the slide is now in Picture1's persistent picture, which is what the screen
        // repaints from; a slide's decoded picture is not drawn again. Let go of it before the next
        // one decodes in the background, so that the show holds one slide's pixels and not two.
        // (The built-in picture of an empty show is shared with Image2 and costs nothing.)
        if (SlideCount > 0) Image1 = Picture();
        if (SlideCount > 0) Failures.Shown();
        // The next interval counts from here, the end of the transition.
        Hold.reset();
        Label2->setText(QStringLiteral("Dissolve=") + DrawnTransition);
        // Once the show is exiting nothing more is drawn.
        if (!Exiting) ShowComment(ShownSlide);
        // The sounds go with the first screen's slides.
        if (!Exiting && !Leader) Sounds->Start(ShownSlide);
        PreloadNextSlide();
    } catch (const PlatformError& failure) {
        return SlideFailed(failure);
    }
    EndSlide(true);
}

void MainForm::SlideFailed(const PlatformError& error) {
    Hold.reset();
    // Each slide's own reason, until every one has failed: then one text for the show, once.
    // Every slide has failed only once every slide is known: a folder still being listed has more.
    const int count = Pictures->ListComplete() ? int(Show.Slides.ImageNames.size()) : 0;
    const FailedSlides::Text text = Failures.Failure(ShownSlide, count, error.Description, ShowSourceName(Show));
    if (Exiting) {
        // Nothing is drawn once the show is exiting.
    } else if (text.Again) {
        // The built-in picture is still on the screen: only its text comes back.
        Label1->ShowText(text.Said, Show.Startup.TwipsPerPixelX);
        PreloadNextSlide();
    } else {
        ShowFailure(text.Said);
    }
    EndSlide(true);
}

void MainForm::EndSlide(bool drew) {
    ++Awaited;
    // A slide that drew no picture (a show file's slide of only a sound, a failure) takes the
    // previous comment away too.
    if (!Exiting) ClearLeftComment();
    Hold.reset();
    if (Busy) State = SlideState::Showing;
    Busy = Numbers::False;
    Keys->SlideDone();
    // The other screens follow the first one's slide, one after another.
    if (!Leader && drew) DriveFollowers();
    // A slide brought by a key: its interval runs from here.
    if (std::exchange(RestartAfterKey, false) && !Keys->Held() && !Exiting) Timer1.start();
    Trace(QStringLiteral("E: MainForm LoadImage"));
    // A tick that came while the slide was busy is taken now.
    if (std::exchange(TickWaiting, false) && !Exiting) LoadImage();
}

void MainForm::PreloadNextSlide() {
    // Only where the next slide is already known: list order, a shuffle within its round, the history;
    // on another screen, list order.
    const qint32 count = qint32(Show.Slides.ImageNames.size());
    if (!Leader) {
        if (const std::optional<qint32> next = Order->Upcoming(count)) Pictures->Prepare(*next, size());
        return;
    }
    if (count > 0 && Show.Settings.ImageOrderRandom == 0 && Leader->ShownSlide >= 0)
        Pictures->Prepare(qint32((Leader->ShownSlide + 1 + ScreenIndex()) % count), size());
}

void MainForm::ShowComment(int index) {
    const QString& comment = Brindlewick::SlideEntry(Show.Slides.Comments, index);
    // The slide's own comment always wins; the pictures of a show file have no file to date.
    const int yearsAgo = YearsAgo ? YearsAgo(index) : 0;
    if (comment.isEmpty() && !Show.Startup.StandAloneMode && (Show.Settings.Caption != 0 || yearsAgo > 0) &&
        index < Show.Slides.ImageNames.size()) {
        const QString path = Show.Slides.ImageNames[index];
        // The picture was just read from this file: its head is at hand.
        const QDateTime taken = Show.Settings.Caption != 0 ? PhotoDate::Taken(path) : QDateTime();
        const QString caption = SlideCaption::Text(Show.Settings.Caption, taken, path, yearsAgo);
        if (!caption.isEmpty()) {
            Label1->ShowText(caption, Show.Startup.TwipsPerPixelX);
            Label1->repaint();
            return;
        }
    }
    Label1->ShowComment(comment, Show.Startup.TwipsPerPixelX);
}

int MainForm::CommentMargin() const { return CommentLabel::Margin(height()); }

void MainForm::ShowFailure(const QString& description) {
    Image1 = Image2;
    Label1->ShowText(description, Show.Startup.TwipsPerPixelX);
    PlacePicture1(LayoutFailure(size(), Image2.NaturalTwips(), Scale()).Box, false, false);
    QString temporary;
    Skippable([&] { temporary = TempPictureFile(); });
    Label2->setText(Show.Slides.ImageNames.value(ShownSlide) + QStringLiteral(" / ") + temporary);
    TransitionContext context = Transition();
    NormalDisplay(context);
    Picture1Surface->TransitionEnded();
    PreloadNextSlide();
}

void MainForm::Timer2_Timer() { Sounds->Tick(); }

void MainForm::MouseMoved() {
    if (Leader) {
        Leader->MouseMoved();
        return;
    }
    if (Exiting || Show.Settings.IgnoreMouse != 0) return;
    // Where the pointer is now, whichever window the move came through: the count goes by distance.
    if (Moves.Move(Desktop.SecondsSinceMidnight(), Show.Settings.MouseSensitivity, QCursor::pos())) AskToClose();
}

void MainForm::AskToClose() {
    if (Leader) {
        Leader->AskToClose();
        return;
    }
    if (Verifying) return;  // the password prompt is already asking
    close();
}

TransitionContext MainForm::Transition() {
    return TransitionContext{*Picture1Surface,
                             *FormSurface,
                             Image1,
                             Blank,
                             Geometry,
                             Show.Settings.Blocks,
                             Exiting,
                             Show.Random,
                             [this](const QString& text) { Label2->setText(text); },
                             BackdropPicture.IsEmpty() ? nullptr : &BackdropPicture};
}

void MainForm::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    painter.drawImage(event->rect(), FormImage, event->rect());
}

void MainForm::resizeEvent(QResizeEvent*) {
    // A window without a picture of its own is black at any size.
    if (!FormImage.isNull()) FormImage = KeepingPicture(FormImage, size(), Qt::black);
}

void MainForm::mouseMoveEvent(QMouseEvent*) { MouseMoved(); }
void MainForm::mousePressEvent(QMouseEvent*) { AskToClose(); }
void MainForm::mouseReleaseEvent(QMouseEvent*) { AskToClose(); }
void MainForm::mouseDoubleClickEvent(QMouseEvent*) { AskToClose(); }
void MainForm::keyPressEvent(QKeyEvent* event) {
    if (Leader) {
        // The keys on another screen move the whole show, as on the first.
        Leader->keyPressEvent(event);
        return;
    }
    if (Verifying) {
        // The password prompt has the keys: one that reached the window (a click beside the prompt
        // took the focus) goes back to the prompt's field, or Escape and the password would be lost.
        // A key the prompt itself let through (Shift) comes up to here again and stays here; while
        // the field is disabled (PAM checks, or the pause after a refusal) keys are dropped, and the
        // field takes the focus again itself.
        for (QWidget* window : PromptWindows())
            if (auto* prompt = window->findChild<PasswordPrompt*>(); prompt && prompt->isVisible()) {
                if (!prompt->Password->isEnabled() || prompt->isAncestorOf(window->focusWidget())) return;
                prompt->Password->setFocus();
                QCoreApplication::sendEvent(prompt->Password, event);
                return;
            }
        return;
    }
    if (Keys->Take(*event, PasswordApplies())) return;
    KeyTyped(*event);
    AskToClose();
}

void MainForm::KeyTyped(const QKeyEvent& event) {
    // A user who types the password straight onto the locked screen means its first character too;
    // a key that types nothing (Shift, an arrow, Escape) only brings the prompt.
    if (Exiting || !PasswordApplies()) return;
    if (PasswordPrompt::Printable(event.text())) Typed = event.text();
}

void MainForm::closeEvent(QCloseEvent* event) {
    Trace(QStringLiteral("S: MainForm Form_QueryUnload"));
    if (Leader) {
        // Another screen's window closes only with the show: a request to close it is input.
        event->ignore();
        if (!Exiting) AskToClose();
        return;
    }
    if (Verifying) {
        // A close request while the password prompt asks is input like any other: the prompt stays.
        event->ignore();
        return;
    }
    // The close that follows a right password goes through at once.
    if (!Exiting && PasswordApplies() && !std::exchange(Verified, false) && !AskPassword()) {
        event->ignore();
        return;
    }
    Exiting = Numbers::True;
    Pace.Interrupt();
    for (MainForm* follower : Followers)
        if (follower) follower->Exiting = Numbers::True, follower->Pace.Interrupt();
    event->accept();
    Form_Unload();
}

bool MainForm::AskPassword() {
    Pointer.ShowFully();
    Verifying = true;
    // The prompt is a part of the window on the pointer's screen: the hold on keyboard and
    // pointer stays throughout.
    QWidget* owner = PromptOwner();
    // The prompt is a widget of Qt's: its window is painted through Qt from now on.
    if (auto* form = qobject_cast<MainForm*>(owner)) form->Painting->Stop();
    if (owner != this) owner->activateWindow();
    auto question = std::make_shared<PasswordQuestion>();
    question->OnOtherScreen = owner != this;
    Question = question;
    // The show goes on meanwhile: its slides and transitions run on their timers, and the answer
    // comes once, from the event loop, unless the show has ended (or gone) by then.
    Desktop.VerifyPassword.Ask(owner, std::exchange(Typed, QString()), [this, asked = std::weak_ptr(question)](bool correct) {
        const std::shared_ptr<PasswordQuestion> answered = asked.lock();
        if (!answered || answered != Question) return;
        if (answered->Asking) {
            answered->InPlace = correct;
            return;
        }
        if (!PasswordAnswered(correct) || Exiting) return;
        // A close from inside the close handler would do nothing: this one comes from the event loop.
        Verified = true;
        close();
        Verified = false;
    });
    question->Asking = false;
    return question->InPlace && PasswordAnswered(*question->InPlace);
}

QList<QWidget*> MainForm::PromptWindows() {
    QList<QWidget*> windows{this};
    for (const QPointer<MainForm>& follower : Followers)
        if (follower) windows << follower;
    return windows;
}

bool MainForm::PasswordAnswered(bool correct) {
    if (Question && Question->OnOtherScreen) activateWindow();
    Question.reset();
    Verifying = false;
    if (!correct) {
        // The show goes on as before, and the mouse has to travel the whole way again.
        Pointer.HideFully();
        Moves.MouseMoves = 0;
    }
    return correct;
}

void MainForm::EndWithoutInput() {
    if (Exiting) return;
    Exiting = Numbers::True;
    Pace.Interrupt();
    for (MainForm* follower : Followers)
        if (follower) follower->Exiting = Numbers::True, follower->Pace.Interrupt();
    // The embedded sounds extracted for this show go with it, as the picture does.
    Skippable(RemoveCopiedSounds);
    Form_Unload();
}

void MainForm::Form_Unload() {
    Trace(QStringLiteral("S: MainForm Form_Unload"));
    Question.reset();  // an answer that comes after the end is for no one
    Sounds->Stop();
    Pointer.ShowFully();
    if (PasswordApplies()) DesktopSession::ScreenSaverRunning(false);
    Skippable(RemoveTempPicture);
    Order->Flush();  // the place in the shuffle, for the next show
    if (Desktop.Screen) Desktop.Screen->Release();
    Desktop.EndProgram();
}
