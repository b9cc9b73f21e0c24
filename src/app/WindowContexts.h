#pragma once

#include "config/ConfigContext.h"
#include "designer/DesignerContext.h"

// The windows' view of the program's one set of state, as Main filled it: what the settings
// dialog and the designer are handed when they are made.
DesignerContext ProgramDesignerContext();
ConfigContext ProgramConfigContext();
