// The delimited field reader over a template of 100 000 lines, against the floor of splitting the
// same bytes into lines with memchr.
#include "Ratio.h"

#include "core/DelimitedFieldReader.h"

#include <QByteArray>

#include <cstring>

namespace {

// The opening line stands alone and each pass adds four more: a blank one, IMAGE, DISSOLVE and a
// caption. For 100 000 lines the loop makes 25 000 passes and stops at 100 001.
QByteArray TemplateText(int lines) {
    QByteArray text = "SOUNDSYNC=2\r\n";
    for (int i = 0, count = 1; count < lines; ++i, count += 4) {
        text += "\r\nIMAGE=/home/ann/Pictures/holiday/picture" + QByteArray::number(i) + ".jpg\r\n";
        text += "DISSOLVE=Top To Bottom\r\nEvening at the harbour, the boats come in\r\n";
    }
    return text;
}

// Built on the first call and then shared, so both sides of the comparison go over the same bytes.
const QByteArray& Text() {
    static const QByteArray text = TemplateText(100000);
    return text;
}

long ReadFields() {
    DelimitedFieldReader reader(Text());
    long total = 0;
    while (!reader.AtEnd()) total += reader.ReadTextField().size();
    return total;
}

// Cuts at the \n only, so the \r stays in the line, and makes a QByteArray of each line.
long SplitLines() {
    const QByteArray& text = Text();
    const char* p = text.constData();
    const char* end = p + text.size();
    long total = 0;
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        // A last line without a newline runs to the end; p then steps past end and the loop stops.
        const char* lineEnd = nl ? nl : end;
        total += QByteArray(p, lineEnd - p).size();
        p = lineEnd + 1;
    }
    return total;
}

const RegisterBenchmark Registered({"field reader, 100 000-line template", ReadFields, SplitLines, 1.5, {}, {}});

}  // namespace
