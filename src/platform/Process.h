#pragma once

// Ends the process at once with status code, running no further handler of any window:
// output is flushed, nothing else is done.
[[noreturn]] void EndProcessNow(int code);

// Sets the process up for a long show of large pictures: every pixel buffer of a picture's size
// is given back to the system when it is freed, instead of staying in the allocator's pools (where
// decoding on a worker thread would otherwise let the show's memory creep up slide by slide).
void PrepareForLongRun();
