#pragma once

#include "core/DissolveNames.h"
#include "show/transitions/DrawingSurface.h"
#include "show/transitions/TransitionGeometry.h"
#include "show/transitions/TransitionSteps.h"

#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class Picture;

// Everything a transition reads and draws with. The show window fills one for every slide.
struct TransitionContext {
    DrawingSurface& Picture1;   // the picture box the block and curtain transitions draw into
    DrawingSurface& Form;       // the show window itself, which the slides draw on
    const Picture& Image1;      // the slide's picture at its natural size
    const Picture& Blank;       // pctBlank: a small all-black picture, drawn stretched
    const TransitionGeometry& Geometry;
    qint16 Blocks = 10;
    const qint16& Exiting;
    std::function<double()> Rnd;                  // uniform on [0, 1)
    std::function<void(const QString&)> SetLabel2;  // the hidden status label
    // The blurred copy of the picture behind it, as large as the window, where the user chose one:
    // what a slide leaves behind shows that instead of black.
    const Picture* Backdrop = nullptr;
};

// Each transition is its steps (TransitionSteps): a step draws and names the pause after it. The
// context must outlive the steps. The plain cut is a single drawing with no pause.
void NormalDisplay(TransitionContext& c);

// Block and curtain transitions, into Picture1.
TransitionSteps DisplayBlock(TransitionContext& c, qint16 x, qint16 y);
TransitionSteps DisplayCurtain(TransitionContext& c, qint16 x, qint16 y, qint16 orientation);
TransitionSteps NormalCurtainPaint(TransitionContext& c, qint16 orientation, qint16 direction);
TransitionSteps DeluxeCurtainPaint(TransitionContext& c, qint16 orientation);
TransitionSteps RandomBlockPaint(TransitionContext& c);
TransitionSteps RandomCurtainPaint(TransitionContext& c, qint16 orientation);

// Slide transitions, onto the show window.
TransitionSteps SlideBottom2Center(TransitionContext& c);
TransitionSteps SlideTop2Center(TransitionContext& c);
TransitionSteps SlideLeft2Center(TransitionContext& c);
TransitionSteps SlideRight2Center(TransitionContext& c);

// What the transition named name is, from its row of the one transition table: a name that is none
// of them draws as "Normal" and has its facts.

// Whether it is one of the slides, which move the picture in at its box's size and so never stretch
// it to the window.
bool IsSlide(const QString& name);

// Whether the transition named name brings a picture of that size (twips) onto the show window
// itself, as the slides do when it fits there, rather than into Picture1.
bool SlidesOnTheWindow(const QString& name, QSize picture, QSize form);

// Whether the transition named name draws the whole picture into Picture1 in one step, as the plain
// cut does (so an opaque picture leaves nothing of what Picture1 showed before it).
bool DrawsWholeAtOnce(const QString& name);

// The transition of that name, compared exactly, letter case included; none for any other name.
std::optional<Brindlewick::DissolveKind> FindTransition(const QString& name);

// The steps of the transition named name, compared exactly; any other name, "Normal" included, is
// NormalDisplay.
TransitionSteps RunTransition(const QString& name, TransitionContext& c);
