#pragma once

#include "designer/DesignerContext.h"

// What the settings dialog uses of the program's state, handed in by the start-up.
struct ConfigContext {
    Brindlewick::SettingsState& Settings;  // shown, changed by the dialog, stored on "Done"
    bool StandAlone = false;               // the running file is a show file: the source is fixed
    DesignerContext Designer;              // for the designer it opens; its help page serves the dialog too
};
