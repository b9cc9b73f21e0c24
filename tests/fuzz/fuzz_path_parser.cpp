// The path parser: the folder part and the file name always make up the whole path.
#include "template/PathParser.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PathParser parser;
    const QString spec = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    parser.SetFileSpec(spec);
    if (parser.FilePath + parser.FileName != spec) std::abort();
    if (!spec.endsWith(parser.FileExtension)) std::abort();
    if (!spec.endsWith(parser.FileURL)) std::abort();
    return 0;
}
