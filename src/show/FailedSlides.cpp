/*
 * Collects failed slide indexes in a set, so a slide failing twice counts once.
 */
#include "show/FailedSlides.h"

FailedSlides::Text FailedSlides::Failure(int index, int count, const QString& reason, const QString& where) {
    Failed.insert(index);
    if (count <= 1 || Failed.size() < count) return {reason, false};
    const bool again = Said;
    // Built once, so later failures return the same text.
    if (!Said) Whole = QStringLiteral("No pictures in %1 can be shown: all %2 failed (the last: %3)").arg(where).arg(count).arg(reason);
    Said = true;
    return {Whole, again};
}
