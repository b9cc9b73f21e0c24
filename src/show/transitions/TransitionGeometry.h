#pragma once

#include <QSize>

// The cell grid of a transition, set for every slide from the picture (Image1) and the box it is
// drawn into (Picture1), all in twips.
struct TransitionGeometry {
    qint32 FudgeX = 15;  // one pixel, in twips: every cell overlaps its neighbours by it
    qint32 FudgeY = 15;
    qint16 SourceBlockWidth = 0;
    qint16 SourceBlockHeight = 0;
    qint16 SourceWidth = 0;
    qint16 SourceHeight = 0;
    qint16 TargetBlockWidth = 0;
    qint16 TargetBlockHeight = 0;
    qint16 TargetWidth = 0;
    qint16 TargetHeight = 0;

    // The source values from the picture's size.
    void SetSource(QSize imageTwips, qint16 blocks);
    // The target values from Picture1's size, once it is placed.
    void SetTarget(QSize picture1Twips, qint16 blocks);
};
