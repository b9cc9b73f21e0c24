#pragma once

#include <QDate>
#include <QFuture>
#include <QFutureWatcher>
#include <QHash>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// "This day first": at the start of a Folder Mode show, the photos taken on today's day and month
// (or within three days of it) in earlier years come first, newest year first, each with how many
// years ago it was; then the shuffle goes on. Their dates are read in the background (from the
// cache where it has them), so the show starts at once and the memories begin once they are known.
class ThisDayFirst {
public:
    static constexpr int DaysAround = 3;

    struct Memory {
        int Slide;
        int YearsAgo;
        bool operator==(const Memory&) const = default;
    };
    // Of the slides' dates, the memories of today, newest year first, closest day next, list order last.
    static std::vector<Memory> OfThisDay(const std::vector<QDate>& taken, QDate today);

    // Starts reading the dates of paths, cached in cacheFile, in the background.
    ThisDayFirst(const QStringList& paths, QDate today, const QString& cacheFile);
    ~ThisDayFirst();

    // The next memory's slide; -1 while the dates are still being read and once all have been shown.
    int Next();
    // How many years ago slide was taken where it is a memory of this day, else 0.
    int YearsAgo(int slide);
    // Blocks until the dates are known (for tests and benchmarks, never the show).
    void Wait();
    // Whether the dates are known by now.
    bool Known();
    // Calls known once, from the event loop, when the dates are known (at once where they are):
    // the first slide gives the memories a moment to be found, and goes on without waiting.
    void WhenKnown(std::function<void()> known);

private:
    void Take();

    std::shared_ptr<std::atomic<bool>> Stop = std::make_shared<std::atomic<bool>>(false);
    QFuture<std::vector<Memory>> Work;
    QFutureWatcher<std::vector<Memory>> Watch;
    std::function<void()> Waiting;
    bool Taken = false;
    std::vector<Memory> Memories;
    QHash<int, int> Years;
    size_t Given = 0;
};
