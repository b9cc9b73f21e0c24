#pragma once

#include "core/NameList.h"
#include "show/Shuffle.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class ShuffleStore;

// Which slide the show goes to: the next in list order, or in random order the next of a shuffle
// that shows every slide once a round and goes on, from one show to the next, where the last one
// stopped (ShuffleStore). It remembers the last HistoryLength slides shown, so that the show can go
// back through them and forward again (StepBack, then Next) in either order.
class SlideOrder {
public:
    static constexpr int HistoryLength = 100;

    // store may be null: the place in the shuffle is then not kept.
    SlideOrder(bool random, std::function<double()> rnd, ShuffleStore* store);
    ~SlideOrder();

    // The list is complete: in random order its shuffle begins, or goes on from the place kept
    // for key when it was kept for these same names. An empty key keeps no place. Until then, in
    // random order, each slide is drawn from the slides listed so far.
    void Listed(const QString& key, const NameList& names);
    bool IsListed() const { return Complete; }

    // The slide to show next of count slides, which becomes the current one: after StepBack the
    // one before the current slide, else the next one of the history where the show went back in
    // it, else a new one (recorded in the history).
    qint32 Next(qint32 count);
    // Makes the next Next give the slide shown before the current one (a key that goes back calls
    // this, then shows a slide as every tick does); false, and nothing changed, when the history
    // goes back no further. Going forward from there replays the history before new slides come.
    bool StepBack();
    // What Next(count) will give, where that is known now (for preparing its picture).
    std::optional<qint32> Upcoming(qint32 count) const;
    // The slide shown last, -1 before the first.
    qint32 Current() const;
    // The slides shown, oldest first (at most HistoryLength), and where the current one is in it.
    const std::deque<qint32>& History() const { return Shown; }
    qsizetype HistoryPlace() const { return Cursor; }

    // Waits until the kept place is on disk.
    void Flush();

    // The hash by which a kept place knows its list.
    static QByteArray ListHash(const NameList& names);

private:
    qint32 Choose(qint32 count);

    bool Random;
    std::function<double()> Rnd;
    ShuffleStore* Store;
    bool Complete = false;
    QString Key;
    QByteArray Hash;
    std::unique_ptr<Shuffle> Round;
    std::deque<qint32> Shown;
    qsizetype Cursor = -1;  // the current slide's place in Shown
    qsizetype Back = 0;     // steps back the next Next takes
};
