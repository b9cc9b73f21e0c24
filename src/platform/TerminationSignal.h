#pragma once

#include <functional>

// The ways a process is ended from outside, delivered where they can be answered in order.
namespace TerminationSignal {

// SIGTERM (a screen-saver daemon ending its display mode, a session ending), SIGINT and SIGHUP
// (a terminal that is interrupted or goes away), delivered to the event loop: the handler only
// writes a byte to a socket, and action runs on the user-interface thread.
void OnTerminate(std::function<void()> action);

// A broken connection to the display ends the process through the C library's exit, with no
// window handler running: action runs then, before the process is gone.
void OnDisplayLost(std::function<void()> action);

}  // namespace TerminationSignal
