// The photo date reader over the head of any file: JPEG segments, PNG and WebP chunks and the TIFF
// directories inside them, every offset and length from outside.
#include "picture/PhotoDate.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray head(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDateTime taken = PhotoDate::FromHead(head);
    // A date found is a real one.
    if (taken.isValid() && taken.date().year() < 1800) std::abort();
    return 0;
}
