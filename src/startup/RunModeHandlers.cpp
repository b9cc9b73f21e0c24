#include "startup/RunMode.h"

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
    handlers.Show = NotAvailable("/S");
    handlers.Preview = NotAvailable("/P");
    return handlers;
}
