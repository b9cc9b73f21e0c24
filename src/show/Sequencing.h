#pragma once

#include "core/Brindlewick.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

// The decisions of each slide, without a window: which slide comes next, which transition it
// gets, and the random offsets (PicturePlacement places the picture). Sizes are in twips, 32-bit,
// so screens wider than 2184 pixels work.
namespace Sequencing {

// The next slide of count: random (floor(count × r)) or the one after current, wrapping to 0.
int NextSlide(int count, int current, bool randomOrder, const std::function<double()>& rnd);

// The slide's own transition, else the setting; "Random" picks one of entries 1 to 14.
QString TransitionName(const QString& own, const QString& dissolveType, const Brindlewick::DissolveTable& names,
                       const std::function<double()>& rnd);

// floor((rounded(window − picture) + 1) × r): a random offset of a picture within the window.
qint32 RandomOffset(qint32 window, qint32 picture, double r);

}  // namespace Sequencing
