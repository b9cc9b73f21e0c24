#include "startup/RunMode.h"

#include "show/MainForm.h"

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
    handlers.Preview = NotAvailable("/P");
    return handlers;
}
