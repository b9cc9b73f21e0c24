#pragma once

#include "core/ProgramState.h"
#include "show/ShowContext.h"

// A show working from the program's own tables and settings, as the running program's is: the
// tests set those up and read them back.
inline ShowContext ProgramShow() {
    using namespace Brindlewick;
    return ShowContext{Settings, Dissolve, Slides, Positions, Startup, [] { return Rnd(); }};
}
