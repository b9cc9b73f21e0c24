// The delimited field reader: fields of either kind, read to the end, always make progress.
#include "core/PlatformError.h"
#include "core/DelimitedFieldReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses which fields are read as numbers.
    const unsigned pattern = data[0];
    DelimitedFieldReader reader(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    for (unsigned i = 0; !reader.AtEnd(); ++i) {
        const qsizetype before = reader.Offset();
        if (pattern & (1u << (i % 8)))
            reader.ReadNumberField();
        else
            reader.ReadTextField();
        if (reader.Offset() <= before) std::abort();
    }
    try {
        reader.ReadTextField();
        std::abort();  // past the end must fail
    } catch (const PlatformError&) {
    }
    return 0;
}
