#pragma once

#include "core/Brindlewick.h"

#include <functional>

// What a show works from, handed in by whoever starts it: the user's settings and the start-up
// facts it only reads, and the slide and position tables it fills and walks. The show keeps no
// state of the program's own and writes nothing back into the settings.
struct ShowContext {
    const Brindlewick::SettingsState& Settings;
    const Brindlewick::DissolveTable& Dissolve;
    Brindlewick::SlideTable& Slides;
    Brindlewick::PositionTables& Positions;
    const Brindlewick::StartupState& Startup;
    // A uniform random number on [0, 1): slide order, placement and the random transitions.
    std::function<double()> Random;
};
