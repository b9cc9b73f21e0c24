#include "picture/WideSteps.h"

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// Asked once, as the program starts: the processor does not change under it.
const bool HasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
#else
const bool HasAvx2 = false;
#endif

}  // namespace

bool WideSteps::Use() const { return HasAvx2 && Asked.load(std::memory_order_relaxed); }

bool WideSteps::Exchange(bool use) {
#if defined(__x86_64__) && defined(__GNUC__)
    return Asked.exchange(use);
#else
    (void)use;
    return false;
#endif
}
