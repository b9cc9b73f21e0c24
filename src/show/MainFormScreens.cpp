// The show on every screen: the first screen's window makes a window of its own kind for each other
// screen as the screens are covered, chooses each one's slides and tells them when to change.
#include "show/MainForm.h"

#include "core/NumberConventions.h"
#include "show/ScreenSlides.h"
#include "show/Sequencing.h"

#include <QCursor>
#include <QTimer>

namespace {

// Another screen's window plays no sound: the first screen's slides carry them.
class SilentPlayer : public MediaPlayerControl {
public:
    void SetFileName(const QString& path) override { Name = path; }
    QString FileName() const override { return Name; }
    void Play() override {}
    void Stop() override {}
    int PlayState() const override { return Stopped; }

private:
    QString Name;
};

}  // namespace

int MainForm::ScreenCount() const {
    if (Leader) return Leader->ScreenCount();
    int count = 1;
    for (const QPointer<MainForm>& follower : Followers) count += follower ? 1 : 0;
    return count;
}

int MainForm::ScreenIndex() const {
    if (!Leader) return 0;
    int index = 1;
    for (const QPointer<MainForm>& follower : Leader->Followers) {
        if (follower == this) return index;
        index += follower ? 1 : 0;
    }
    return index;
}

int MainForm::NextSlideHere(int count) {
    MainForm& first = Leader ? *Leader : *this;
    const bool shuffled = Show.Settings.ImageOrderRandom != 0;
    // In list order the first screen's order is the show's (its history, a key that goes back);
    // the other screens show the slides after it.
    if (!Leader && !shuffled) return first.Order->Next(count);
    std::vector<int> others;
    if (Leader) others.push_back(Leader->ShownSlide);
    for (const QPointer<MainForm>& follower : first.Followers)
        if (follower && follower != this && follower->ShownSlide >= 0) others.push_back(follower->ShownSlide);
    std::function<int()> draw;
    if (shuffled) {
        // Every screen draws from the first screen's shuffle, so that together they show each slide
        // once a round; this day's memories come first, on whichever screen is next.
        draw = [&first, count] {
            if (first.NextMemory)
                if (const int memory = first.NextMemory(); memory >= 0) return memory;
            return int(first.Order->Next(count));
        };
    }
    return ScreenSlides::Next(count, {ScreenIndex(), first.ShownSlide}, others, draw);
}

void MainForm::SetShownSlide(int slide) {
    ShownSlide = slide;
    if (!Leader) Show.Slides.CurrentImage = decltype(Show.Slides.CurrentImage)(slide);
}

QWidget* MainForm::NewFollower() {
    Services services;
    services.Player = std::make_unique<SilentPlayer>();
    services.Wave = std::make_unique<WaveSound>();
    services.VerifyPassword = Desktop.VerifyPassword;
    services.SecondsSinceMidnight = Desktop.SecondsSinceMidnight;
    services.EndProgram = [] {};
    auto* follower = new MainForm(Show, std::move(services), this);
    follower->setParent(this, Qt::Window | Qt::FramelessWindowHint);
    follower->setPalette(palette());
    follower->setCursor(Qt::BlankCursor);
    follower->YearsAgo = [this](int index) { return YearsAgo ? YearsAgo(index) : 0; };
    Followers.removeAll(nullptr);
    Followers.append(follower);
    // A screen that comes while the show runs gets its slide now, not at the next tick.
    if (ShownSlide >= 0) {
        const QPointer<MainForm> later(follower);
        QTimer::singleShot(StaggerMilliseconds, follower, [later] {
            if (later && !later->Busy) later->LoadImage();
        });
    }
    return follower;
}

void MainForm::DriveFollowers() {
    Followers.removeAll(nullptr);
    int delay = 0;
    for (const QPointer<MainForm>& follower : Followers) {
        delay += StaggerMilliseconds;
        QTimer::singleShot(delay, follower, [later = follower] {
            // A screen still busy with its last slide skips this one.
            if (later && !later->Busy && !later->Exiting) later->LoadImage();
        });
    }
}

QWidget* MainForm::PromptOwner() {
    const QPoint pointer = QCursor::pos();
    for (const QPointer<MainForm>& follower : Followers)
        if (follower && follower->isVisible() && follower->geometry().contains(pointer)) return follower;
    return this;
}
