/*
 * Runs a transition as a chain of single-shot timeouts: StepOnce draws a step and hands After a
 * continuation that calls StepOnce again, and Fire runs it when StepTimer ends. Run and After
 * share the one Next slot, so a later call replaces what was waiting. DissolveDelay and Exiting
 * are references read afresh at each step, so a change takes effect in mid-transition, and both
 * must outlive this object.
 */
#include "show/Pacing.h"

#include "core/NumberConventions.h"

#include <algorithm>
#include <limits>
#include <utility>

Pacing::Pacing(QTimer& timer1, QTimer& timer2, const qint16& dissolveDelay, const qint16& exiting)
    : Timer1(timer1), Timer2(timer2), DissolveDelay(dissolveDelay), Exiting(exiting) {
    // A pause lasts what it says, to the millisecond.
    StepTimer.setSingleShot(true);
    StepTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&StepTimer, &QTimer::timeout, [this] { Fire(); });
}

qint64 Pacing::PauseMilliseconds(qint16 dissolveDelay, qint16 divisor) {
    // A delay of 5 with divisor 2 gives 2.5, so 2 ms; a delay of 7 gives 3.5, so 4 ms.
    return divisor == 0 ? 0 : qint64(Numbers::RoundHalfEven(double(dissolveDelay) / divisor));
}

void Pacing::Run(TransitionSteps steps, std::function<void(std::exception_ptr)> done) {
    Cancel();
    Steps = std::move(steps);
    Done = std::move(done);
    StepOnce();
}

void Pacing::StepOnce() {
    std::optional<qint16> divisor;
    std::exception_ptr error;
    // A show that is exiting draws nothing more.
    if (!Exiting) {
        try {
            divisor = Steps.Step();
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (divisor && !Exiting) {
        // The pause counts from the end of the step just drawn.
        After(PauseMilliseconds(DissolveDelay, *divisor), [this] { StepOnce(); });
        return;
    }
    Steps = TransitionSteps();
    // Done is emptied before it is called, since the callback may start another Run, whose own
    // Done must survive.
    std::function<void(std::exception_ptr)> done = std::exchange(Done, {});
    if (done) done(error);
}

void Pacing::After(qint64 ms, std::function<void()> next) {
    StepTimer.stop();
    Next = std::move(next);
    StepTimer.start(int(std::clamp<qint64>(Exiting ? 0 : ms, 0, std::numeric_limits<int>::max())));
}

void Pacing::Fire() {
    std::function<void()> next = std::exchange(Next, {});
    if (next) next();
}

void Pacing::Cancel() {
    StepTimer.stop();
    Next = nullptr;
    Steps = TransitionSteps();
    Done = nullptr;
}

void Pacing::Interrupt() {
    // Next stays in place, so a waiting StepOnce still runs; with Exiting already set it calls
    // Done without drawing.
    if (Next) StepTimer.start(0);
    if (Interrupted) Interrupted();
}

Pacing::Restart Pacing::DisableTimers() {
    Restart restart;
    if (Timer1.isActive()) {
        restart.Restart1 = Numbers::True;
        Timer1.stop();
    }
    if (Timer2.isActive()) {
        restart.Restart2 = Numbers::True;
        Timer2.stop();
    }
    return restart;
}

void Pacing::EnableTimers(const Restart& restart) {
    // Starting a timer counts its full interval from now: the next slide's time runs from here.
    if (restart.Restart1) Timer1.start();
    if (restart.Restart2) Timer2.start();
}
