/*
 * Makes the small choices for each slide without keeping any state; sequential order never calls
 * rnd, so an empty function will do there.
 */
#include "show/Sequencing.h"

#include "core/NumberConventions.h"

#include <cmath>

namespace Sequencing {

int NextSlide(int count, int current, bool randomOrder, const std::function<double()>& rnd) {
    if (randomOrder) return int(std::floor(count * rnd()));
    const int next = current + 1;
    return next >= count ? 0 : next;
}

QString TransitionName(const QString& own, const QString& dissolveType, const Brindlewick::DissolveTable& names,
                       const std::function<double()>& rnd) {
    QString name = own.isEmpty() ? dissolveType : own;
    // With 14 names and a draw of 0.5 this picks entry 8; entry 0 is never drawn.
    if (Brindlewick::IsDissolve(name, Brindlewick::DissolveKind::Random)) name = names.DissolveNames[size_t(std::floor(names.DissolveNameCount * rnd() + 1))];
    return name;
}

qint32 RandomOffset(qint32 window, qint32 picture, double r) {
    return Numbers::Floor32((double(Numbers::ToInt32(window - picture)) + 1) * r);
}

}  // namespace Sequencing
