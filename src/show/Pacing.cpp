#include "show/Pacing.h"

#include "core/NumberConventions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

qint64 MonotonicMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock.elapsed();
}

}  // namespace

Pacing::Pacing(QTimer& timer1, QTimer& timer2, const qint16& dissolveDelay, const qint16& exiting)
    : TickCount(MonotonicMs), Timer1(timer1), Timer2(timer2), DissolveDelay(dissolveDelay), Exiting(exiting) {}

qint64 Pacing::PauseMilliseconds(qint16 dissolveDelay, qint16 divisor) {
    return divisor == 0 ? 0 : qint64(Numbers::RoundHalfEven(double(dissolveDelay) / divisor));
}

void Pacing::Pause(qint16 divisor) {
    const qint64 end = TickCount() + PauseMilliseconds(DissolveDelay, divisor);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Sleep in the event loop until the end time: input, paint and close events are handled as they
    // come, and no core is spent waiting. Interrupt() ends the sleep when the show starts exiting.
    while (!Exiting && TickCount() < end) {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(int(qMax<qint64>(0, end - TickCount())));
        QEventLoop* outer = Waiting;
        Waiting = &loop;
        loop.exec();
        Waiting = outer;
    }
}

void Pacing::Interrupt() {
    if (Waiting) Waiting->quit();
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
