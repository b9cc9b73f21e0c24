#pragma once

#include "platform/ScreenLock.h"

#include <QHash>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

class QScreen;
class QWidget;

// The full-screen show's hold on the desktop: the show window over the primary screen, a plain
// black window over every other one (the other monitors, and the display's other X screens), all above every other window while the show runs, and the
// keyboard and pointer the show's alone. Screens plugged in, taken away or resized during the show
// are followed, so nothing private shows on a new monitor.
class ScreenCover : public QObject {
    Q_OBJECT
public:
    ScreenCover(QWidget& show, std::unique_ptr<ScreenLock> lock);
    ~ScreenCover() override;

    // How long another program may hold the keyboard or pointer before the show gives up on them.
    static constexpr std::chrono::milliseconds Patience{5000};

    // Takes the keyboard and pointer before anything is shown; false when another program kept them.
    bool TakeInput();

    // What TakeInput could not take ("the keyboard", "the pointer", "the keyboard and the pointer").
    QString Withheld() const { return Lock->Withheld(); }

    // The show locks the session: its windows are kept above every other program's.
    void Locks() { Lock->KeepAboveEveryClient(); }

    // Covers every screen and holds the input on the show window.
    void CoverScreens();

    // Lets go of the desktop as the show ends; the window that had the keyboard has it again.
    void Release() { Lock->Release(); }

    // Input on a black window counts as input on the show; its keys are sent to the show.
    std::function<void()> Input;
    std::function<void()> Moved;

    QList<QWidget*> Blackouts() const { return Black.values(); }

    // Where every screen has a show of its own: makes the window for another screen, instead of a
    // black one. It is the show window's child, taken away with its screen.
    std::function<QWidget*()> NewScreenWindow;
    // One show across all screens: the show window covers all of them, none is black.
    bool Across = false;

private:
    void FollowScreens();
    QWidget* NewBlackout();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget& Show;
    std::unique_ptr<ScreenLock> Lock;
    QHash<QScreen*, QWidget*> Black;
    bool Following = false;
};
