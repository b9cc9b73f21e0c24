#include "show/ShowKeys.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

// The mark of a held show: two white bars on a dark square, in the top right corner.
class HoldMarkWidget : public QWidget {
public:
    static constexpr int Side = 40;
    static constexpr int Margin = 16;

    explicit HoldMarkWidget(QWidget* window) : QWidget(window) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        resize(Side, Side);
        hide();
        window->installEventFilter(this);
    }
    void Place() { move(parentWidget()->width() - Side - Margin, Margin); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(64, 64, 64));
        painter.fillRect(QRect(11, 8, 6, Side - 16), Qt::white);
        painter.fillRect(QRect(Side - 17, 8, 6, Side - 16), Qt::white);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) Place();
        return false;
    }
};

}  // namespace

ShowKeys::Action ShowKeys::For(const QKeyEvent& key, bool passwordAsked) {
    // With Ctrl, Alt or the logo key held it is no show key (a desktop's shortcut ends the show).
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return Action::Ends;
    switch (key.key()) {
    case Qt::Key_Right:
    case Qt::Key_PageDown: return Action::Next;
    case Qt::Key_Left:
    case Qt::Key_PageUp: return Action::Previous;
    case Qt::Key_Pause: return Action::Pause;
    case Qt::Key_P: return passwordAsked ? Action::Ends : Action::Pause;
    default: return Action::Ends;
    }
}

ShowKeys::ShowKeys(Parts parts) : Show(std::move(parts)) {
    auto* mark = new HoldMarkWidget(&Show.Window);
    mark->Place();
    HoldMark = mark;
}

bool ShowKeys::Take(const QKeyEvent& key, bool passwordAsked) {
    if (!On || Show.Exiting) return false;
    const Action action = For(key, passwordAsked);
    switch (action) {
    case Action::Ends: return false;
    case Action::Pause:
        // A Pause key held down repeats: only its first press counts.
        if (!key.isAutoRepeat()) Hold(!Holding);
        return true;
    case Action::Next:
    case Action::Previous:
        // Held down, it goes on a slide at a time: the latest press waits for the slide in progress.
        Pending = action;
        if (!Show.Busy) QTimer::singleShot(0, this, &ShowKeys::Run);
        return true;
    }
    return false;
}

void ShowKeys::Hold(bool hold) {
    Holding = hold;
    static_cast<HoldMarkWidget*>(HoldMark)->Place();
    HoldMark->setVisible(hold);
    if (hold) {
        HoldMark->raise();
        Show.Timer1.stop();
        RestartAfterSlide = false;
    } else if (Show.Busy) {
        // A slide is being drawn with the timers stopped: its interval starts when it is done.
        RestartAfterSlide = true;
    } else {
        Show.Timer1.start();  // the interval starts afresh
    }
}

void ShowKeys::SlideDone() {
    if (Holding) Show.Timer1.stop();
    if (RestartAfterSlide && !Show.Exiting) Show.Timer1.start();
    RestartAfterSlide = false;
    if (Holding) HoldMark->raise();
    if (Pending) QTimer::singleShot(0, this, &ShowKeys::Run);
}

void ShowKeys::Run() {
    if (!Pending || Show.Busy || Show.Exiting) return;
    const Action step = *Pending;
    Pending.reset();
    Show.Step(step);
}
