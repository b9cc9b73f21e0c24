/*
 * Chooses the slide numbers of a show and remembers them, so that the user can go back and on
 * again. Listed hands over the finished list and sets up the shuffle, continued from the store
 * where the kept place fits. Next walks the history Shown, with Cursor on the current slide, and
 * calls Choose when nothing usable lies ahead. StepBack only counts steps in Back, which the
 * following Next carries out.
 */
#include "show/SlideOrder.h"

#include "show/Sequencing.h"
#include "show/ShuffleStore.h"

#include <QCryptographicHash>

#include <cmath>

SlideOrder::SlideOrder(bool random, std::function<double()> rnd, ShuffleStore* store)
    : Random(random), Rnd(std::move(rnd)), Store(store) {}

SlideOrder::~SlideOrder() = default;

QByteArray SlideOrder::ListHash(const NameList& names) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(names.size()) + '\n');
    names.AddToHash(hash);
    return hash.result();
}

void SlideOrder::Listed(const QString& key, const NameList& names) {
    Complete = true;
    if (!Random || names.isEmpty()) return;
    Key = key;
    const quint32 count = quint32(names.size());
    std::optional<Shuffle::Place> kept;
    if (Store && !Key.isEmpty()) {
        Hash = ListHash(names);
        kept = Store->Read(Key, Hash);
    }
    if (kept && kept->Count == count)
        Round = std::make_unique<Shuffle>(*kept, Rnd);
    else
        Round = std::make_unique<Shuffle>(count, Rnd);
}

qint32 SlideOrder::Choose(qint32 count) {
    if (!Random) return Sequencing::NextSlide(count, Current(), false, {});
    if (!Round || Round->Count() != quint32(count)) {
        // The list is still being read: any slide found so far. (A list that changed length under
        // a shuffle cannot happen; it would start a new one.)
        if (!Complete) return Sequencing::NextSlide(count, Current(), true, Rnd);
        Round = std::make_unique<Shuffle>(quint32(count), Rnd);
    }
    const qint32 next = qint32(Round->Next());
    // Written after the draw, so the kept place is already past this slide and the next show goes
    // on with the following one.
    if (Store && !Key.isEmpty()) Store->Write(Key, Hash, Round->Where());
    return next;
}

qint32 SlideOrder::Next(qint32 count) {
    if (count <= 0) return 0;
    // With Shown 4, 7, 2 and Cursor on the 2, one StepBack makes this return 7, and the Next after
    // it returns 2 again.
    if (Back > 0 && Shown[size_t(Cursor - Back)] < count) {
        Cursor -= Back;
        Back = 0;
        return Shown[size_t(Cursor)];
    }
    Back = 0;
    if (Cursor + 1 < qsizetype(Shown.size()) && Shown[size_t(Cursor + 1)] < count) return Shown[size_t(++Cursor)];
    // Going on from a place back in the history forgets what came after it.
    Shown.erase(Shown.begin() + (Cursor + 1), Shown.end());
    Shown.push_back(Choose(count));
    if (Shown.size() > size_t(HistoryLength)) Shown.pop_front();
    Cursor = qsizetype(Shown.size()) - 1;
    return Shown.back();
}

bool SlideOrder::StepBack() {
    // Steps already counted are included, so repeated calls before a Next stop at the oldest
    // slide.
    if (Cursor - Back <= 0) return false;
    ++Back;
    return true;
}

std::optional<qint32> SlideOrder::Upcoming(qint32 count) const {
    if (count <= 0) return std::nullopt;
    if (Back > 0) return Shown[size_t(Cursor - Back)];
    if (Cursor + 1 < qsizetype(Shown.size())) return Shown[size_t(Cursor + 1)];
    if (!Random) return Sequencing::NextSlide(count, Current(), false, {});
    // A single slide is known even across the end of a round.
    if (count == 1) return 0;
    if (Round && Round->Count() == quint32(count))
        if (const std::optional<quint32> next = Round->Upcoming()) return qint32(*next);
    return std::nullopt;
}

qint32 SlideOrder::Current() const { return Cursor >= 0 ? Shown[size_t(Cursor)] : -1; }

void SlideOrder::Flush() {
    if (Store) Store->Flush();
}
