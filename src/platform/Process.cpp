#include "platform/Process.h"

#include <cstdio>
#include <unistd.h>

void EndProcessNow(int code) {
    std::fflush(nullptr);
    _exit(code);
}
