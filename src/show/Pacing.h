#pragma once

#include "show/transitions/TransitionSteps.h"

#include <QTimer>
#include <QtGlobal>

#include <exception>
#include <functional>

// The show's pacing: its one step timer runs a transition a step at a time, the pause between two
// steps waited in the event loop (so input, paints and a close are handled between them, and no
// core is spent waiting), and the timer pair stops the show's two timers around long work.
class Pacing {
public:
    // Which timers DisableTimers found running, for EnableTimers to start again.
    struct Restart {
        qint16 Restart1 = 0;
        qint16 Restart2 = 0;
    };

    Pacing(QTimer& timer1, QTimer& timer2, const qint16& dissolveDelay, const qint16& exiting);

    // How long a pause waits: DissolveDelay / divisor, rounded with halves to the even neighbour.
    static qint64 PauseMilliseconds(qint16 dissolveDelay, qint16 divisor);

    // Runs steps: the first at once, each next one PauseMilliseconds(DissolveDelay, divisor) after the
    // step before it ended (a pause of 0 still goes back to the event loop once). done comes once,
    // from the event loop or at once, when the steps are all drawn, with the error a step threw, or,
    // once the show is exiting, without another step drawn. Another Run or After replaces this one.
    void Run(TransitionSteps steps, std::function<void(std::exception_ptr)> done);

    // Calls next once ms have passed (or at once when the show starts exiting), on the same timer.
    void After(qint64 ms, std::function<void()> next);
    // Forgets the Run or After in progress: nothing more of it is drawn or called.
    void Cancel();
    bool Running() const { return bool(Next); }

    // The show starts exiting: what waits on the step timer comes now, a transition draws no
    // further step, and Interrupted is told (what waits elsewhere, for a picture, ends with it).
    void Interrupt();
    std::function<void()> Interrupted;

    Restart DisableTimers();
    void EnableTimers(const Restart& restart);

private:
    void StepOnce();
    void Fire();

    QTimer& Timer1;
    QTimer& Timer2;
    const qint16& DissolveDelay;
    const qint16& Exiting;
    // The show's one step timer: precise and single-shot.
    QTimer StepTimer;
    std::function<void()> Next;
    TransitionSteps Steps;
    std::function<void(std::exception_ptr)> Done;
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
