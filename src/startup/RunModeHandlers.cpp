#include "startup/RunMode.h"

#include "platform/Process.h"
#include "show/MainForm.h"
#include "startup/ControlForm.h"

#include <cstdio>

namespace {

// A run mode whose window this build does not have yet.
RunModeHandler NotAvailable(const char* mode) {
    return [mode] {
        std::fprintf(stderr, "glimmerhaven: %s not available in this build\n", mode);
        return RunOutcome{false, 2};
    };
}

}  // namespace

RunModeHandlers DefaultRunModeHandlers() {
    RunModeHandlers handlers;
    handlers.Settings = NotAvailable("/C");
    handlers.Show = [] {
        // The show window lives until the process ends: its unload handler ends it.
        auto* show = new MainForm();
        show->Form_Load();
        return RunOutcome{true, 0};
    };
    handlers.Preview = [] {
        // Loaded, never shown: its surfaces go into the host window; unloading ends the process.
        auto* preview = new ControlForm([] { EndProcessNow(0); });
        preview->Form_Load();
        return RunOutcome{true, 0};
    };
    return handlers;
}
