#pragma once

// The one running instance of each part of the program's state. Main fills them once at start;
// tests put them back with Brindlewick::Reset().

#include "core/Brindlewick.h"

namespace Brindlewick {

extern SettingsState Settings;
extern DissolveTable Dissolve;
extern SlideTable Slides;
extern PositionTables Positions;
extern StartupState Startup;
extern DesignerState Designer;

// Puts every process-wide variable back to its state before Main ran.
void Reset();

// Seeds the random generator; Main does it once from the clock, tests with a fixed seed.
void Seed(quint64 seed);

// A uniform random number on [0, 1).
double Rnd();

}  // namespace Brindlewick
