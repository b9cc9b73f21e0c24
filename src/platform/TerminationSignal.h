#pragma once

#include <functional>

// SIGTERM, as a screen-saver daemon sends it to end its display mode, delivered to the event loop:
// the handler only writes a byte to a pipe, and action runs on the user-interface thread.
namespace TerminationSignal {

void OnTerminate(std::function<void()> action);

}  // namespace TerminationSignal
