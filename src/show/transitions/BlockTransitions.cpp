// The default transition and the block and curtain transitions: the picture cut into a grid of
// Blocks × Blocks cells, drawn one cell or one strip at a time into Picture1.
#include "picture/Picture.h"
#include "show/transitions/Transitions.h"
#include "core/NumberConventions.h"
#include "core/SettingRanges.h"

#include <array>
#include <cmath>

namespace {

QRect WholePicture(const Picture& picture) { return QRect(QPoint(0, 0), picture.NaturalTwips()); }

// A strip through DisplayCurtain, numbered k along the orientation.
TransitionSteps Strip(TransitionContext& c, qint16 k, qint16 orientation) {
    // Orientation 0 makes k a row, any other value a column. The 0 passed for the other index is
    // not read by DisplayCurtain.
    if (orientation == 0) return DisplayCurtain(c, 0, k, orientation);
    return DisplayCurtain(c, k, 0, orientation);
}

// Which cells or strips are drawn, indexed 1 to Blocks as RandomIndex picks them.
constexpr size_t DrawnTableSize = size_t(Brindlewick::BlocksRange.High) + 1;

// floor(Blocks × r + 1): one of 1 to Blocks.
qint16 RandomIndex(TransitionContext& c) { return qint16(std::floor(c.Blocks * c.Rnd() + 1)); }

}  // namespace

void NormalDisplay(TransitionContext& c) {
    c.Picture1.SetVisible(true);
    c.Picture1.PaintPicture(c.Image1, QRect(0, 0, c.Picture1.WidthTwips(), c.Picture1.HeightTwips()),
                            WholePicture(c.Image1));
    c.Picture1.Refresh();
}

// x and y count from 1, so cell 1 starts at 0 and, with cells 200 twips wide, cell 3 starts at
// 400. The context is held by reference across the pauses and must outlive the steps.
TransitionSteps DisplayBlock(TransitionContext& c, qint16 x, qint16 y) {
    if (c.Exiting) co_return;
    const TransitionGeometry& g = c.Geometry;
    const QRect source((x - 1) * g.SourceBlockWidth, (y - 1) * g.SourceBlockHeight, g.SourceBlockWidth,
                       g.SourceBlockHeight);
    // Only the destination grows by the Fudge values, not the source, so with positive ones a cell
    // reaches over the neighbours to its right and below.
    const QRect destination((x - 1) * g.TargetBlockWidth, (y - 1) * g.TargetBlockHeight, g.TargetBlockWidth + g.FudgeX,
                            g.TargetBlockHeight + g.FudgeY);
    c.Picture1.PaintPicture(c.Image1, destination, source);
    c.Picture1.Refresh();
    // Yielded after the refresh, so the cell is on the screen before the caller gets control back.
    co_yield 10;
}

TransitionSteps DisplayCurtain(TransitionContext& c, qint16 x, qint16 y, qint16 orientation) {
    if (c.Exiting) co_return;
    const TransitionGeometry& g = c.Geometry;
    if (orientation == 0) {
        c.Picture1.PaintPicture(c.Image1,
                                QRect(0, (y - 1) * g.TargetBlockHeight, g.TargetWidth + g.FudgeX, g.TargetBlockHeight + g.FudgeY),
                                QRect(0, (y - 1) * g.SourceBlockHeight, g.SourceWidth, g.SourceBlockHeight));
    } else {
        c.Picture1.PaintPicture(c.Image1,
                                QRect((x - 1) * g.TargetBlockWidth, 0, g.TargetBlockWidth + g.FudgeX, g.TargetHeight + g.FudgeY),
                                QRect((x - 1) * g.SourceBlockWidth, 0, g.SourceBlockWidth, g.SourceHeight));
    }
    c.Picture1.Refresh();
    co_yield 1;
}

TransitionSteps NormalCurtainPaint(TransitionContext& c, qint16 orientation, qint16 direction) {
    c.Picture1.SetVisible(true);
    for (qint16 i = 1; i <= c.Blocks; ++i) {
        if (c.Exiting) co_return;
        // Any direction but 0 runs backwards: with 10 Blocks, i = 1 draws strip 10 and i = 10
        // draws strip 1. The strip's own steps are yielded again, so this pauses wherever the
        // strip does.
        for (const qint16 d : Strip(c, direction == 0 ? i : qint16(c.Blocks + 1 - i), orientation)) co_yield d;
    }
}

TransitionSteps DeluxeCurtainPaint(TransitionContext& c, qint16 orientation) {
    c.Picture1.SetVisible(true);
    qint16 i = 1, j = c.Blocks;
    while (i <= j && !c.Exiting) {
        for (const qint16 d : Strip(c, i, orientation)) co_yield d;
        // With an odd number of strips both ends meet on the middle one, which must be drawn once:
        // 5 Blocks give 1, 5, 2, 4, 3, while 4 give 1, 4, 2, 3.
        if (j != i)
            for (const qint16 d : Strip(c, j, orientation)) co_yield d;
        ++i;
        --j;
    }
}

TransitionSteps RandomBlockPaint(TransitionContext& c) {
    c.Picture1.SetVisible(true);
    // Indexed from 1, with entry 0 unused. Blocks must not exceed BlocksRange.High, because the
    // array does not check its index.
    std::array<std::array<bool, DrawnTableSize>, DrawnTableSize> drawn{};
    int remaining = c.Blocks * c.Blocks;
    // Cells are chosen by drawing random numbers until one not yet drawn comes up: x before y.
    while (remaining > 0 && !c.Exiting) {
        // Rnd must stay below 1: with 10 Blocks, 0.37 gives 4, but 1 would give 11. Two statements
        // fix the order of the draws, which function arguments would leave open.
        const qint16 x = RandomIndex(c);
        const qint16 y = RandomIndex(c);
        // A repeated cell costs a draw but no step, so the viewer sees no pause. The last of 100
        // cells takes 100 pairs of draws on average.
        if (drawn[x][y]) continue;
        for (const qint16 d : DisplayBlock(c, x, y)) co_yield d;
        drawn[x][y] = true;
        --remaining;
    }
}

TransitionSteps RandomCurtainPaint(TransitionContext& c, qint16 orientation) {
    c.Picture1.SetVisible(true);
    std::array<bool, DrawnTableSize> drawn{};
    int remaining = c.Blocks;
    // Counts strips still to draw, not tries, so the loop ends once each strip has been drawn or
    // the show is exiting.
    while (remaining > 0 && !c.Exiting) {
        const qint16 k = RandomIndex(c);
        if (drawn[k]) continue;
        for (const qint16 d : Strip(c, k, orientation)) co_yield d;
        drawn[k] = true;
        --remaining;
    }
}
