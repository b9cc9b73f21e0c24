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
// back through them and forward again (Previous, then Next) in either order.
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

    // The slide to show next of count slides, which becomes the current one: after Previous the
    // next one of the history, else a new one (recorded in the history).
    qint32 Next(qint32 count);
    // The slide before the current one in the history, which becomes the current one; nothing
    // when the history goes back no further.
    std::optional<qint32> Previous();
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
    qsizetype Cursor = -1;
};
