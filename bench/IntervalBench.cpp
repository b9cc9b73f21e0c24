// How long a slide's interval really lasts: real show windows (offscreen) with ImageInterval 2, 5
// and 20 seconds, all running at once for GH_BENCH_INTERVAL_SECONDS (default 42: 20 slides at 2 s;
// 420 gives 20 slides at 20 s). Each interval is measured from the end of a slide's tick (the timer
// starts again inside it, just before) to the next tick: its drift against the setting, the mean
// and the shortest. The same windows with the timer the show used before (Qt's coarse timer) run
// beside them as the peer. The end of the tick comes a few microseconds after the restart, so an
// interval reads as shorter than the setting only when it is shorter by more than half a millisecond.
#include "Ratio.h"

#include "show/MainForm.h"
#include "core/ProgramState.h"
#include "config/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

class SilentPlayer : public MediaPlayerControl {
public:
    void SetFileName(const QString& path) override { Name = path; }
    QString FileName() const override { return Name; }
    void Play() override {}
    void Stop() override {}
    int PlayState() const override { return Closed; }
    QString Name;
};

struct Watched {
    std::unique_ptr<MainForm> Form;
    int Seconds = 0;
    bool Coarse = false;
    double TickEnded = -1;  // ms
    std::vector<double> Intervals;  // ms
};

std::string Report() {
    const int seconds = std::getenv("GH_BENCH_INTERVAL_SECONDS") ? std::atoi(std::getenv("GH_BENCH_INTERVAL_SECONDS")) : 42;
    QTemporaryDir folder;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(folder.path() + "/a.bmp");
    Brindlewick::Settings.AllImages = 1;
    Brindlewick::Settings.ImagePath = folder.path() + "/";
    Brindlewick::Settings.DissolveType = QStringLiteral("Normal");
    Brindlewick::Settings.DissolveDelay = 0;
    FillDissolveNames(Brindlewick::Dissolve);

    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<Watched>> shows;
    for (const bool coarse : {false, true}) {
        for (const int interval : {2, 5, 20}) {
            auto w = std::make_unique<Watched>();
            MainForm::Services services;
            services.Player = std::make_unique<SilentPlayer>();
            services.Wave = std::make_unique<WaveSound>();
            services.VerifyPassword = [](QWidget*) { return true; };
            services.SecondsSinceMidnight = [] { return 0.0; };
            services.EndProgram = [] {};
            Brindlewick::Settings.ImageInterval = qint16(interval);
            w->Form = std::make_unique<MainForm>(
                ShowContext{Brindlewick::Settings, Brindlewick::Dissolve, Brindlewick::Slides, Brindlewick::Positions,
                            Brindlewick::Startup, [] { return Brindlewick::Rnd(); }},
                std::move(services));
            w->Form->Form_Load();
            if (coarse) w->Form->Timer1.setTimerType(Qt::CoarseTimer);
            w->Seconds = interval;
            w->Coarse = coarse;
            Watched* raw = w.get();
            // Connected after the show's own handler: runs when the slide's tick has ended.
            QObject::connect(&w->Form->Timer1, &QTimer::timeout, [raw, &clock] { raw->TickEnded = clock.nsecsElapsed() / 1e6; });
            // The tick's start, before the handler: the filter sees the timer's event first.
            struct TickStart : QObject {
                Watched* Show;
                QElapsedTimer& Clock;
                TickStart(Watched* show, QElapsedTimer& c) : Show(show), Clock(c) {}
                bool eventFilter(QObject*, QEvent* event) override {
                    if (event->type() == QEvent::Timer && Show->TickEnded >= 0)
                        Show->Intervals.push_back(Clock.nsecsElapsed() / 1e6 - Show->TickEnded);
                    return false;
                }
            };
            auto* filter = new TickStart(raw, clock);
            filter->setParent(w->Form.get());
            w->Form->Timer1.installEventFilter(filter);
            shows.push_back(std::move(w));
        }
    }
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();

    std::string text;
    for (const auto& w : shows) {
        char line[200];
        if (w->Intervals.empty()) {
            std::snprintf(line, sizeof line, "%s%2d s: no whole interval in %d s", text.empty() ? "" : "\n    ", w->Seconds, seconds);
        } else {
            const double mean = std::accumulate(w->Intervals.begin(), w->Intervals.end(), 0.0) / double(w->Intervals.size());
            const double shortest = *std::min_element(w->Intervals.begin(), w->Intervals.end());
            std::snprintf(line, sizeof line, "%s%s %2d s, %2zu intervals: drift %+.3f %% (goal within 1 %%), shortest %.1f ms%s",
                          text.empty() ? "" : "\n    ", w->Coarse ? "coarse timer (before)" : "the show            ", w->Seconds,
                          w->Intervals.size(), (mean / (w->Seconds * 1000.0) - 1) * 100, shortest,
                          shortest < w->Seconds * 1000.0 - 0.5 ? "  SHORTER THAN THE INTERVAL" : "");
        }
        text += line;
    }
    for (auto& w : shows) w->Form.reset();
    return text;
}

const RegisterBenchmark Registered({"slide intervals: ImageInterval 2, 5 and 20 s", {}, {}, 0.01, Report, {}});

}  // namespace
