#pragma once

#include <QSize>

// The cell grid of a transition, set for every slide from the picture (Image1) and the box it is
// drawn into (Picture1), all in twips. The values are 32-bit: a screen wider than 2184 pixels is
// more than 32 767 twips across.
struct TransitionGeometry {
    qint32 FudgeX = 15;  // one pixel, in twips: every cell overlaps its neighbours by it
    qint32 FudgeY = 15;
    qint32 SourceBlockWidth = 0;
    qint32 SourceBlockHeight = 0;
    qint32 SourceWidth = 0;
    qint32 SourceHeight = 0;
    qint32 TargetBlockWidth = 0;
    qint32 TargetBlockHeight = 0;
    qint32 TargetWidth = 0;
    qint32 TargetHeight = 0;

    // The source values from the picture's size.
    void SetSource(QSize imageTwips, qint16 blocks);
    // The target values from Picture1's size, once it is placed.
    void SetTarget(QSize picture1Twips, qint16 blocks);
};
