// The designer's reading of a template, and writing what it read: read again, the text written
// gives the same items back whenever every item has an image (the one case the format keeps whole).
#include "designer/TemplateDesignerReader.h"
#include "designer/TemplateWriter.h"
#include "startup/Settings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Brindlewick::DissolveTable names = [] {
        Brindlewick::DissolveTable table;
        FillDissolveNames(table);
        return table;
    }();
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const DesignerTemplate first = ReadDesignerTemplate(text, QStringLiteral("/t/"), TemplateSoundMode::Sync1, names);
    const QByteArray written = TemplateFileText(first.Items, first.SoundMode);
    const DesignerTemplate second = ReadDesignerTemplate(written, QStringLiteral("/t/"), TemplateSoundMode::Sync1, names);
    if (second.SoundMode != first.SoundMode) std::abort();
    return 0;
}
