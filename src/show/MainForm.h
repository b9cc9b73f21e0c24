#pragma once

#include "platform/MediaPlayer.h"
#include "widgets/PasswordCheck.h"
#include "picture/Picture.h"
#include "platform/PointerDisplay.h"
#include "platform/ScreenBackend.h"
#include "show/CommentLabel.h"
#include "show/FailedSlides.h"
#include "show/MouseMoves.h"
#include "show/Pacing.h"
#include "show/PictureBox.h"
#include "show/PictureSource.h"
#include "show/ScreenPainting.h"
#include "show/ShuffleStore.h"
#include "show/SlideOrder.h"
#include "show/ShowContext.h"
#include "show/ShowKeys.h"
#include "show/SlideLayout.h"
#include "show/SlideSounds.h"
#include "show/ThisDayFirst.h"
#include "show/transitions/ImageSurface.h"
#include "show/transitions/Transitions.h"

#include <QDate>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <exception>
#include <optional>
#include <functional>
#include <memory>

class QLabel;

// The full-screen show window: it loads the playlist, hides the pointer, paces the slides with its
// two timers and ends the show on a key, a click or enough mouse movement, after the password
// check where one is switched on. Its tables and settings are handed in; the pictures come from
// its PictureSource, the sounds from SlideSounds.
class MainForm : public QWidget {
    Q_OBJECT
public:
    // What the window takes from the desktop; tests put in their own.
    struct Services {
        std::unique_ptr<MediaPlayerControl> Player;
        std::unique_ptr<WaveSound> Wave;
        PasswordCheck::Verifier VerifyPassword;
        std::function<double()> SecondsSinceMidnight;
        std::function<void()> EndProgram;  // ends the process at once
        // How the show takes the screen, chosen at start; none: the running desktop's own.
        std::unique_ptr<ScreenBackend> Screen;
        // With the password switch on and the keyboard held by another program: says so and ends
        // the process with a failure, before anything is shown.
        // withheld: what could not be taken ("the keyboard", "the pointer", or both).
        LockRefusal CannotLock;
        // Today's date, for the memories of this day.
        std::function<QDate()> Today;
        // Where the dates of the photos are kept between shows; none: the user's cache.
        QString PhotoDateCache;
    };
    static Services DefaultServices();

    // With a leader, the window of another screen, which shows slides of its own when the first
    // screen's window (the leader) tells it to.
    explicit MainForm(ShowContext show, Services services = DefaultServices(), MainForm* leader = nullptr);

    // The load handler: prepares the playlist and the window, hides the pointer, starts Timer1.
    void Form_Load();

    // The slide timer's tick: shows the next slide; a tick while a slide is still being prepared or
    // drawn is remembered and taken when that slide is on the screen.
    void Timer1_Timer();
    // Begins the next slide: chooses it, loads its picture, places Picture1, runs its transition,
    // shows its comment and starts its sound. It returns at once; the slide goes on from the event
    // loop (the picture read on the preloader's thread, the transition's steps on the step timer),
    // and Busy is set until it is on the screen.
    void LoadImage();
    // The sound-list timer of sound mode 3.
    void Timer2_Timer();

    // Password protection applies on this platform family when the user's switch is on.
    bool PasswordApplies() const;

    // How many years ago a memory of this day was taken, for slide index; 0 for any other slide.
    std::function<int(int index)> YearsAgo;
    // The next of this day's memories to show first in a shuffled show; -1 once they have all been.
    std::function<int()> NextMemory;
    // How long the first slide waits for the photos' dates (a cached folder's take moments).
    std::chrono::milliseconds MemoriesPatience{3000};

    // The comment's distance from the left and bottom edges of the window, in pixels.
    int CommentMargin() const;

    // Inside a screen-saver daemon's window (the back end HostedScreen) the show follows the
    // host's size, takes no input and asks no password (the daemon owns the keyboard and the
    // unlocking); it ends when the daemon ends it (EndWithoutInput) or its window goes away.
    bool Hosted() const { return Desktop.Screen && !Desktop.Screen->TakesInput(); }
    // Ends the show without input or password, as a daemon or a signal asks: sounds stop, the
    // temporary files go, the process ends.
    void EndWithoutInput();

    // Each screen its own show (the setting Screens 1): the first screen's window drives a window of
    // the same kind on every other screen, each with its own slides, transitions and comment. One
    // slide timer, the first screen's, moves them all, each screen a moment after the one before;
    // sounds go with the first screen's slides; input on any screen is input on the show.
    MainForm* const Leader;               // another screen's window: the first screen's
    QList<QPointer<MainForm>> Followers;  // the first screen's window: the other screens'
    int ShownSlide = -1;                  // the slide this screen shows
    // The screens showing slides, the first one included, and this window's place among them.
    int ScreenCount() const;
    int ScreenIndex() const;
    // How long after the screen before it each screen changes its slide.
    static constexpr int StaggerMilliseconds = 250;

    // The window's parts.
    PictureBox* Picture1 = nullptr;
    Picture Image1;
    Picture Image2;
    QImage pctBlank;
    CommentLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTimer Timer1;
    QTimer Timer2;
    std::unique_ptr<MediaPlayerControl> MediaPlayer1;
    std::unique_ptr<WaveSound> SlideSound;
    PointerDisplay Pointer;

    qint16 Exiting = 0;
    qint16 Busy = 0;
    qint16 UsePassword = 0;
    MouseMoveCounter Moves;
    FailedSlides Failures;
    Pacing Pace;

    // The transitions: the geometry of the slide's grid, the window's own persistent picture that
    // the slides draw on (none while the window around Picture1 is all black), and the two surfaces
    // they draw through.
    TransitionGeometry Geometry;
    QImage FormImage;
    QImage& WindowPicture();  // FormImage, made black when there is none
    std::unique_ptr<DrawingSurface> Picture1Surface;
    std::unique_ptr<DrawingSurface> FormSurface;
    TransitionContext Transition();
    Picture Blank;  // pctBlank as a picture, drawn stretched
    Picture BackdropPicture;  // the slide's blurred backdrop, as large as the window, while it has one
    // On an X server the window draws itself, with no store of Qt's beside its pictures.
    std::unique_ptr<ScreenPainting> Painting;

    // Painted by its paint event or by Painting: never onto a device of its own.
    QPaintEngine* paintEngine() const override { return nullptr; }

    std::unique_ptr<PictureSource> Pictures;  // the files with their preloader, or the running file
    // Which slide comes next, in list order or shuffled, with the history of the slides shown; the
    // place in the shuffle is kept in Places from one show to the next.
    std::unique_ptr<ShuffleStore> Places;
    std::unique_ptr<SlideOrder> Order;
    std::unique_ptr<SlideSounds> Sounds;
    // The keys that move through the show.
    std::unique_ptr<ShowKeys> Keys;
    std::unique_ptr<ThisDayFirst> Memories;  // "This day first" in a Folder Mode show

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Any request to close: the query-unload handler, then, once accepted, the unload handler.
    void closeEvent(QCloseEvent* event) override;

private:
    // How a slide comes: its interval ended, or a key asked for the next or the previous one
    // (which the slide order then gives).
    enum class SlideStep { Timed, Key };
    void ShowStep(SlideStep step);
    void StepTo(ShowKeys::Action action);
    // The slide's road, each part a state of the slide (Idle, then Preparing, Transitioning and
    // Showing; see docs/architecture.md), each going on from where the one before waited.
    void ShowSlide(SlideStep step);
    void TakeListedPictures();
    void ChooseSlide();
    void PictureTaken(Preloader::Outcome outcome);
    void DrawSlide();
    void TransitionDone(std::exception_ptr error);
    void SlideFailed(const PlatformError& error);
    // The slide is on the screen (or was held, drew false): the timers run again, a key's step or a
    // remembered tick comes next.
    void EndSlide(bool drew);
    template <typename Step>
    auto Answer(Step step);
    void ShowFailure(const QString& description);
    void PreloadNextSlide();
    // The slide this screen shows next, and showing it.
    int NextSlideHere(int count);
    void SetShownSlide(int slide);
    // The window for another screen, made when the screen is covered, and the next slides on them.
    QWidget* NewFollower();
    void DriveFollowers();
    // The window the password prompt shows on: the one on the pointer's screen.
    QWidget* PromptOwner();
    // In a Folder Mode show of this day first: starts reading the photos' dates.
    void StartMemories();
    // Slide index's comment, or where it has none and the user chose one, its caption.
    void ShowComment(int index);
    // This screen's twips per pixel.
    TwipScale Scale() const;
    // Moves Picture1 to box (pixels, from LayoutSlide) over what the screen shows now.
    void PlacePicture1(const QRect& box, bool slide, bool coversAtOnce);
    void ClearLeftComment();
    // Where the user chose a backdrop and the slide's box leaves bars: the window's own picture
    // becomes the slide's blurred copy; false where it stays black.
    bool PaintBackdrop(const QRect& box);
    void MouseMoved();
    void AskToClose();
    void KeyTyped(const QKeyEvent& event);
    void Form_Unload();
    // Hands the window to the screen back end (into the host window, onto the compositor's lock,
    // or over every screen with the input held): false when the show may not go on.
    bool TakeTheScreen();

    enum class SlideState { Idle, Preparing, Transitioning, Showing };
    SlideState State = SlideState::Idle;
    QRect LeftComment;  // where the previous slide's comment still shows until the next slide is drawn
    quint64 Awaited = 0;          // counts the answers taken, so that each is taken once
    std::optional<TimerHold> Hold;  // the two timers, stopped from Preparing to the transition's end
    bool Listed = false;          // the slide table is complete
    qint32 SlideCount = 0;
    QString DrawnTransition;
    std::unique_ptr<TransitionContext> Drawing;  // what the transition's steps draw with
    bool TickWaiting = false;     // a tick came while the slide was busy
    bool RestartAfterKey = false; // the slide came by a key: Timer1 starts when it is on the screen

    ShowContext Show;
    Services Desktop;
    // The password check on a close: asked, it answers later from the event loop (or at once, as a
    // test's check does); a close asked again while it runs changes nothing. A right answer closes
    // the window again, and that close (Verified) is accepted without a second prompt.
    struct PasswordQuestion {
        bool OnOtherScreen = false;  // the prompt is on another screen's window
        bool Asking = true;          // still inside the check's call: an answer now is taken in place
        std::optional<bool> InPlace;
    };
    // Asks, and says whether the close may go on now: false while the check runs or after a refusal.
    bool AskPassword();
    // The answer, taken once: the window has its keys again; a refusal keeps the show going.
    bool PasswordAnswered(bool correct);
    QList<QWidget*> PromptWindows();  // the windows the prompt may be on: this one and the other screens'
    std::shared_ptr<PasswordQuestion> Question;  // the check under way; a late answer without it is dropped
    bool Verifying = false;
    bool Verified = false;
    QString Typed;  // the key that brought the prompt, when it typed a character
};
