/*
 * Finds the photos taken around today's date in earlier years and hands them out one by one. The
 * constructor starts a worker that reads the dates and sorts the matches; it works on copies and
 * shares only the Stop flag with the object. The other methods collect its result through Take,
 * which does nothing until the worker has finished and then stores it once.
 */
#include "show/ThisDayFirst.h"

#include "picture/PhotoDateCache.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// This day in year, the last of February for the 29th outside leap years.
QDate Anniversary(QDate today, int year) {
    const QDate day(year, today.month(), today.day());
    return day.isValid() ? day : QDate(year, today.month(), 28);
}

}  // namespace

std::vector<ThisDayFirst::Memory> ThisDayFirst::OfThisDay(const std::vector<QDate>& taken, QDate today) {
    struct Found {
        Memory Shown;
        qint64 Distance;
    };
    std::vector<Found> found;
    for (size_t i = 0; i < taken.size(); ++i) {
        const QDate date = taken[i];
        if (!date.isValid()) continue;
        // The anniversary nearest the photo: a photo of 30 December is a memory of 2 January.
        for (const int year : {date.year() - 1, date.year(), date.year() + 1}) {
            const qint64 distance = std::abs(date.daysTo(Anniversary(today, year)));
            // With today 2 January 2025, a photo of 30 December 2022 matches year 2023 at 3 days
            // and counts as 2 years ago. One of 30 December 2024 is nearest to this year's date
            // and is left out.
            if (distance > DaysAround || year >= today.year()) continue;
            found.push_back({{int(i), today.year() - year}, distance});
            break;
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.Shown.YearsAgo != b.Shown.YearsAgo ? a.Shown.YearsAgo < b.Shown.YearsAgo : a.Distance < b.Distance;
    });
    std::vector<Memory> memories;
    for (const Found& f : found) memories.push_back(f.Shown);
    return memories;
}

ThisDayFirst::ThisDayFirst(const QStringList& paths, QDate today, const QString& cacheFile) {
    Work = QtConcurrent::run([paths, today, cacheFile, stop = Stop] {
        PhotoDateCache cache(cacheFile);
        return OfThisDay(cache.Dates(paths, *stop), today);
    });
    // Connected before setFuture, so that a worker that is already done still reports here.
    // Waiting is emptied before the call, so the callback runs once.
    QObject::connect(&Watch, &QFutureWatcherBase::finished, [this] {
        if (std::function<void()> known = std::exchange(Waiting, {})) known();
    });
    Watch.setFuture(Work);
}

ThisDayFirst::~ThisDayFirst() {
    // A show that ends while the dates are read does not wait for the rest of them.
    *Stop = true;
    Waiting = nullptr;
    // Setting Stop only asks the worker to end early; this wait makes sure it has ended before the
    // members go.
    Work.waitForFinished();
}

void ThisDayFirst::Take() {
    if (Taken || !Work.isFinished()) return;
    Taken = true;
    Memories = Work.result();
    for (const Memory& memory : Memories) Years.insert(memory.Slide, memory.YearsAgo);
}

int ThisDayFirst::Next() {
    Take();
    // Known tells the two meanings of -1 apart: dates still being read, or memories used up.
    if (!Taken || Given >= Memories.size()) return -1;
    return Memories[Given++].Slide;
}

int ThisDayFirst::YearsAgo(int slide) {
    Take();
    return Years.value(slide, 0);
}

bool ThisDayFirst::Known() {
    Take();
    return Taken;
}

void ThisDayFirst::WhenKnown(std::function<void()> known) {
    if (Known()) return known();
    // One callback is held: a second call before the dates are known replaces the first.
    Waiting = std::move(known);
}

void ThisDayFirst::Wait() {
    Work.waitForFinished();
    Take();
}
