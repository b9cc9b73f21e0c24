/*
 * Gathers the program's global state into the two windows' contexts; ConfigContext holds Settings
 * by reference, so the dialog's changes reach the global directly.
 */
#include "app/WindowContexts.h"

#include "core/ProgramState.h"

DesignerContext ProgramDesignerContext() {
    using namespace Brindlewick;
    return DesignerContext{Dissolve, Designer, Startup.HelpFile, Startup.TwipsPerPixelX, Startup.TwipsPerPixelY};
}

ConfigContext ProgramConfigContext() {
    return ConfigContext{Brindlewick::Settings, Brindlewick::Startup.StandAloneMode != 0, ProgramDesignerContext()};
}
