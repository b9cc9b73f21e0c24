#include "core/ProgramState.h"

namespace Brindlewick {

SettingsState Settings;
DissolveTable Dissolve;
SlideTable Slides;
PositionTables Positions;
StartupState Startup;
DesignerState Designer;

void Reset() {
    Settings = SettingsState{};
    Dissolve = DissolveTable{};
    Slides = SlideTable{};
    Positions = PositionTables{};
    Startup = StartupState{};
    Designer = DesignerState{};
}

void Seed(quint64 seed) { Startup.Generator.seed(seed); }

double Rnd() {
    // 53 random bits: every value lies in [0, 1) and 1 itself never comes out.
    return double(Startup.Generator() >> 11) * 0x1.0p-53;
}

}  // namespace Brindlewick
