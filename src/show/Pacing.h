#pragma once

#include <QtGlobal>

#include <functional>

class QEventLoop;
class QTimer;

// The show's pacing: Pause slows a transition down between its steps while the window stays
// responsive, and the timer pair stops the show's two timers around long work.
class Pacing {
public:
    // Which timers DisableTimers found running, for EnableTimers to start again.
    struct Restart {
        qint16 Restart1 = 0;
        qint16 Restart2 = 0;
    };

    Pacing(QTimer& timer1, QTimer& timer2, const qint16& dissolveDelay, const qint16& exiting);

    // Waits DissolveDelay / divisor milliseconds (rounded, halves to even), handling every window
    // event meanwhile. It sleeps in the event loop rather than spinning, and returns after one pass
    // of the loop when the wait is 0 or the show is exiting.
    void Pause(qint16 divisor);

    // How long a pause waits: DissolveDelay / divisor, rounded with halves to the even neighbour.
    static qint64 PauseMilliseconds(qint16 dissolveDelay, qint16 divisor);

    // Ends a Pause in progress at once: called when the show starts exiting.
    void Interrupt();

    Restart DisableTimers();
    void EnableTimers(const Restart& restart);

    // The clock Pause measures with (milliseconds); tests put their own in.
    std::function<qint64()> TickCount;

private:
    QTimer& Timer1;
    QTimer& Timer2;
    const qint16& DissolveDelay;
    const qint16& Exiting;
    QEventLoop* Waiting = nullptr;
};

// Holds the show's two timers stopped for as long as it lives, and starts again those that ran,
// however the work in between ends.
class TimerHold {
public:
    explicit TimerHold(Pacing& pace) : Pace(pace), Stopped(pace.DisableTimers()) {}
    ~TimerHold() { Pace.EnableTimers(Stopped); }
    TimerHold(const TimerHold&) = delete;
    TimerHold& operator=(const TimerHold&) = delete;

private:
    Pacing& Pace;
    const Pacing::Restart Stopped;
};
