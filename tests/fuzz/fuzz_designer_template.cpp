// The designer's reading of a template, writing what it read, and reading that again. Nothing more is
// asserted than that all three end: the format itself does not keep every text whole (a comment
// line holding "^" comes back as two lines, and one of them may read as a header).
#include "template/TemplateDesignerReader.h"
#include "template/TemplateWriter.h"
#include "config/Settings.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Brindlewick::DissolveTable names = [] {
        Brindlewick::DissolveTable table;
        FillDissolveNames(table);
        return table;
    }();
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const DesignerTemplate first = ReadDesignerTemplate(text, QStringLiteral("/t/"), Brindlewick::SoundMode::Sync1, names);
    const QByteArray written = TemplateFileText(first.Items, first.SoundMode);
    ReadDesignerTemplate(written, QStringLiteral("/t/"), Brindlewick::SoundMode::Sync1, names);
    return 0;
}
