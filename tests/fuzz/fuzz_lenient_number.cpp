// The lenient number reader and the conversions after it, for text and bytes alike.
#include "core/NumberConventions.h"

#include <QString>

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const double fromBytes = Numbers::LenientNumber(bytes);
    const double fromText = Numbers::LenientNumber(QString::fromLatin1(bytes));
    if (std::isnan(fromBytes) || !(fromBytes == fromText)) std::abort();
    Numbers::ToInt16(fromBytes);
    Numbers::ToInt32(fromBytes);
    Numbers::Floor32(fromBytes);
    return 0;
}
