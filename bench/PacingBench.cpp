// CPU spent by the show's pacing: a ten-second show with ImageInterval 5 and DissolveDelay 200,
// whose slides run a curtain of ten strips with a pause of divisor 1 after each (two seconds of
// pausing per slide, on the show's step timer), measured as CPU seconds per wall second. Set against
// the same show whose pause spins on the event loop until its end time.
#include "Ratio.h"

#include "show/Pacing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A curtain's ten strips, each followed by its pause.
TransitionSteps TenStrips(const qint16& exiting) {
    for (int strip = 0; strip < 10 && !exiting; ++strip) co_yield qint16(1);
}

// One show of the given length; curtain is the pacing under test, and calls done at its end.
double CpuPerWallSecond(const std::function<void(Pacing&, const qint16& exiting, std::function<void()> done)>& curtain,
                        int seconds) {
    QTimer timer1, timer2;
    qint16 delay = 200, exiting = 0;
    Pacing pacing(timer1, timer2, delay, exiting);
    timer1.setInterval(5000);
    QObject::connect(&timer1, &QTimer::timeout, [&] {
        const Pacing::Restart restart = pacing.DisableTimers();
        curtain(pacing, exiting, [&pacing, restart] { pacing.EnableTimers(restart); });
    });
    QEventLoop show;
    QTimer::singleShot(seconds * 1000, [&] {
        exiting = -1;
        pacing.Interrupt();
        show.quit();
    });
    const double cpuStart = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    timer1.start();
    show.exec();
    return (CpuSeconds() - cpuStart) / (wall.elapsed() / 1000.0);
}

std::string Report() {
    const int seconds = std::getenv("GH_BENCH_SHOW_SECONDS") ? std::atoi(std::getenv("GH_BENCH_SHOW_SECONDS")) : 10;
    const double ours = CpuPerWallSecond(
        [](Pacing& p, const qint16& exiting, std::function<void()> done) {
            p.Run(TenStrips(exiting), [done](std::exception_ptr) { done(); });
        },
        seconds);
    const double spinning = CpuPerWallSecond(
        [](Pacing&, const qint16& exiting, std::function<void()> done) {
            // The pause as a busy loop: yield, read the clock, again, until the end time.
            for (int strip = 0; strip < 10 && !exiting; ++strip) {
                QElapsedTimer clock;
                clock.start();
                const qint64 wait = Pacing::PauseMilliseconds(200, 1);
                do QCoreApplication::processEvents(QEventLoop::AllEvents);
                while (clock.elapsed() < wait && !exiting);
            }
            done();
        },
        seconds);
    char text[240];
    std::snprintf(text, sizeof text,
                  "CPU per wall second over a %d-second show: %.4f of a core (goal at most 0.02); "
                  "the same show with a spinning pause: %.4f",
                  seconds, ours, spinning);
    return text;
}

const RegisterBenchmark Registered({"show pacing: CPU between slides and in paused transitions", {}, {}, 0.02, Report, {}});

}  // namespace
