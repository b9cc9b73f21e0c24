#pragma once

// Ends the process at once with status code, running no further handler of any window:
// output is flushed, nothing else is done.
[[noreturn]] void EndProcessNow(int code);
