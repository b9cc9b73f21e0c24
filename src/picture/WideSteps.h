#pragma once

#include <atomic>

// The choice a family of pixel loops makes between its 256-bit steps (AVX2) and its 128-bit ones
// (SSE2), which give the same bytes: the wide ones where the processor has AVX2, unless a test or a
// benchmark asks for the narrow ones to set the two side by side. Each family keeps its own switch.
class WideSteps {
public:
    // Whether the wide steps are to be taken now.
    bool Use() const;
    // Asks for the wide steps (or not) from now on; returns the choice before. Where the program
    // has no wide steps at all, always false.
    bool Exchange(bool use);

private:
    std::atomic<bool> Asked{true};
};
