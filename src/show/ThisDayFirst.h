#pragma once

#include <QDate>
#include <QFuture>
#include <QHash>
#include <QStringList>

#include <atomic>
#include <chrono>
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
    // Waits until the dates are known (for tests and benchmarks).
    void Wait();
    // Waits in the event loop until the dates are known, limit has passed or exiting is set: the
    // first slide gives the memories that long to be found.
    void WaitAtMost(std::chrono::milliseconds limit, const qint16& exiting);

private:
    void Take();

    std::shared_ptr<std::atomic<bool>> Stop = std::make_shared<std::atomic<bool>>(false);
    QFuture<std::vector<Memory>> Work;
    bool Known = false;
    std::vector<Memory> Memories;
    QHash<int, int> Years;
    size_t Given = 0;
};
