/*
 * Cuts a byte buffer into text and number fields that end at a comma or a line end. One position
 * moves forward through the buffer, and each read leaves it where the next begins, so the caller's
 * order of calls decides how a field is understood. Both reads refuse to start at the end of the
 * data, and both hand a field that opens with a quote to the same quoted path.
 */
#include "startup/DelimitedFieldReader.h"

#include "platform/PlatformError.h"
#include "startup/NumberConventions.h"

#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// The bound uses the size of the member Data, since the parameter has already been moved from;
// Data must therefore be declared before Position.
DelimitedFieldReader::DelimitedFieldReader(QByteArray data, qsizetype start)
    : Data(std::move(data)), Position(qBound<qsizetype>(0, start, Data.size())) {}

void DelimitedFieldReader::RequireMore() const {
    if (AtEnd()) throw PlatformError(QStringLiteral("Input past end of file"));
}

void DelimitedFieldReader::SkipBlanks() {
    while (Position < Data.size() && IsBlank(Data[Position])) ++Position;
}

// Consumes one comma or one line end (CR LF counting as one) at the current position.
void DelimitedFieldReader::ConsumeDelimiter() {
    if (Position >= Data.size()) return;
    const char c = Data[Position];
    if (c == ',' || c == '\n') {
        ++Position;
    } else if (c == '\r') {
        ++Position;
        // Without this step the LF of a CR LF pair would be read as an extra empty field.
        if (Position < Data.size() && Data[Position] == '\n') ++Position;
    }
}

void DelimitedFieldReader::SkipToDelimiter() {
    while (Position < Data.size() && Data[Position] != ',' && !IsLineEnd(Data[Position])) ++Position;
    ConsumeDelimiter();
}

QByteArray DelimitedFieldReader::ReadQuoted() {
    const qsizetype open = Position + 1;
    const void* close = std::memchr(Data.constData() + open, '"', size_t(Data.size() - open));
    if (close == nullptr) {
        // A quote that never closes takes the rest of the text.
        Position = Data.size();
        return Data.mid(open);
    }
    const qsizetype end = static_cast<const char*>(close) - Data.constData();
    // Text between the closing quote and the delimiter is dropped: "a,b" x,c gives a,b and leaves
    // c as the next field.
    Position = end + 1;
    SkipToDelimiter();
    return Data.mid(open, end - open);
}

QByteArray DelimitedFieldReader::ReadTextField() {
    RequireMore();
    SkipBlanks();
    if (Position < Data.size() && Data[Position] == '"') return ReadQuoted();
    const qsizetype start = Position;
    while (Position < Data.size() && Data[Position] != ',' && !IsLineEnd(Data[Position])) ++Position;
    QByteArray field = Data.mid(start, Position - start);
    ConsumeDelimiter();
    return field;
}

double DelimitedFieldReader::ReadNumberField() {
    RequireMore();
    SkipBlanks();
    if (Position < Data.size() && Data[Position] == '"') return Numbers::LenientNumber(ReadQuoted());
    const qsizetype start = Position;
    while (Position < Data.size() && Data[Position] != ',' && !IsBlank(Data[Position]) && !IsLineEnd(Data[Position]))
        ++Position;
    const double value = Numbers::LenientNumber(QByteArrayView(Data.constData() + start, Position - start));
    // Blanks after the number belong to it; then its delimiter, if one follows.
    SkipBlanks();
    // A blank can end a number without a delimiter: in 12 34,5 the first read gives 12 and stops
    // at the 3, so 34 is the next field.
    if (Position < Data.size() && (Data[Position] == ',' || IsLineEnd(Data[Position]))) ConsumeDelimiter();
    return value;
}
