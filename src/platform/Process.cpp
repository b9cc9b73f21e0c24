#include "platform/Process.h"

#include "platform/TempFolder.h"

#include <cstdio>
#include <unistd.h>

// After a C library header: only then does __GLIBC__ say whose library this is.
#ifdef __GLIBC__
#include <malloc.h>
#endif

void EndProcessNow(int code) {
    std::fflush(nullptr);
    // _exit runs no exit handler: the process's own temporary folder is removed here.
    TempFolder::RemoveOwnFolder();
    _exit(code);
}

void PrepareForLongRun() {
#ifdef __GLIBC__
    // A fixed threshold also stops glibc from raising it after the first large buffer is freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}
