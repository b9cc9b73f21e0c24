/*
 * Splits the picture and its target box into whole-twip cells, keeping the full sizes beside them.
 */
#include "show/transitions/TransitionGeometry.h"

#include "core/NumberConventions.h"

#include <cmath>

void TransitionGeometry::SetSource(QSize imageTwips, qint16 blocks) {
    // Rounding down drops the remainder: 1000 twips over 7 blocks gives cells of 142, covering
    // 994, so the cells alone can fall short of SourceWidth.
    SourceBlockWidth = Numbers::ToInt32(std::floor(double(imageTwips.width()) / blocks));
    SourceBlockHeight = Numbers::ToInt32(std::floor(double(imageTwips.height()) / blocks));
    SourceWidth = Numbers::ToInt32(imageTwips.width());
    SourceHeight = Numbers::ToInt32(imageTwips.height());
}

void TransitionGeometry::SetTarget(QSize picture1Twips, qint16 blocks) {
    TargetBlockWidth = Numbers::ToInt32(std::floor(double(picture1Twips.width()) / blocks));
    TargetBlockHeight = Numbers::ToInt32(std::floor(double(picture1Twips.height()) / blocks));
    TargetWidth = Numbers::ToInt32(picture1Twips.width());
    TargetHeight = Numbers::ToInt32(picture1Twips.height());
}
