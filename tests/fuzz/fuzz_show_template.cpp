// The show's reading of a template: any bytes must leave a slide table within its limits.
#include "template/ShowTemplateReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Brindlewick::SlideTable slides;
    ReadShowTemplate(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), QStringLiteral("/t/"), slides);
    if (slides.ImageNames.size() > Brindlewick::TableSize) std::abort();
    if (slides.LastSoundIndex >= Brindlewick::TableSize) std::abort();
    return 0;
}
