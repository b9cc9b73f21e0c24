#include "core/DelimitedFieldReader.h"

#include "core/PlatformError.h"
#include "core/NumberConventions.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool EndsTextField(char c) { return c == ',' || c == '\r' || c == '\n'; }

// The position of the first byte from start on that ends a field, or size when none does.
// A table lookup per byte for numbers, which are short, and for the last bytes of a text.
template <bool Number>
qsizetype FindEnd(const QByteArray& data, qsizetype start) {
    static constexpr auto Table = [] {
        std::array<bool, 256> ends{};
        ends[','] = ends['\r'] = ends['\n'] = true;
        if (Number) ends[' '] = ends['\t'] = true;
        return ends;
    }();
    const qsizetype size = data.size();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    qsizetype i = start;
    if constexpr (!Number) {
#if defined(__SSE2__)
        // A text field is most often a whole line of a few dozen bytes: sixteen of them are
        // compared with all three delimiters at once (three searches of the library each cost
        // more in starting than in searching).
        const __m128i comma = _mm_set1_epi8(','), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
        for (; i + 16 <= size; i += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, comma), _mm_cmpeq_epi8(chunk, cr)),
                                              _mm_cmpeq_epi8(chunk, lf));
            if (const int mask = _mm_movemask_epi8(hits)) return i + __builtin_ctz(unsigned(mask));
        }
#endif
    }
    while (i < size && !Table[bytes[i]]) ++i;
    return i;
}

}  // namespace

DelimitedFieldReader::DelimitedFieldReader(QByteArray data, qsizetype start)
    : Data(std::move(data)), Position(qBound<qsizetype>(0, start, Data.size())) {}

void DelimitedFieldReader::RequireMore() const {
    if (AtEnd()) throw PlatformError(QStringLiteral("Input past end of file"));
}

void DelimitedFieldReader::SkipBlanks() {
    const char* bytes = Data.constData();
    while (Position < Data.size() && IsBlank(bytes[Position])) ++Position;
}

// Consumes one comma or one line end (CR LF counting as one) at the current position.
void DelimitedFieldReader::ConsumeDelimiter() {
    if (Position >= Data.size()) return;
    const char c = Data.at(Position);
    if (c == ',' || c == '\n') {
        ++Position;
    } else if (c == '\r') {
        ++Position;
        if (Position < Data.size() && Data.at(Position) == '\n') ++Position;
    }
}

void DelimitedFieldReader::SkipToDelimiter() {
    Position = FindEnd<false>(Data, Position);
    ConsumeDelimiter();
}

QByteArrayView DelimitedFieldReader::ReadQuoted() {
    const qsizetype open = Position + 1;
    if (DoubledQuotes) {
        Unquoted.clear();
        qsizetype at = open;
        while (at < Data.size()) {
            if (Data.at(at) == '"') {
                if (at + 1 < Data.size() && Data.at(at + 1) == '"') {
                    Unquoted += '"';
                    at += 2;
                    continue;
                }
                break;
            }
            Unquoted += Data.at(at++);
        }
        Position = qMin(at + 1, Data.size());
        if (at < Data.size()) SkipToDelimiter();
        return Unquoted;
    }
    const void* close = std::memchr(Data.constData() + open, '"', size_t(Data.size() - open));
    if (close == nullptr) {
        // A quote that never closes takes the rest of the text.
        Position = Data.size();
        return QByteArrayView(Data.constData() + open, Data.size() - open);
    }
    const qsizetype end = static_cast<const char*>(close) - Data.constData();
    Position = end + 1;
    SkipToDelimiter();
    return QByteArrayView(Data.constData() + open, end - open);
}

QByteArrayView DelimitedFieldReader::ReadTextFieldView() {
    RequireMore();
    SkipBlanks();
    if (Position < Data.size() && Data.at(Position) == '"') return ReadQuoted();
    const qsizetype start = Position;
    Position = FindEnd<false>(Data, Position);
    const QByteArrayView field(Data.constData() + start, Position - start);
    ConsumeDelimiter();
    return field;
}

QByteArray DelimitedFieldReader::ReadTextField() { return ReadTextFieldView().toByteArray(); }

double DelimitedFieldReader::ReadNumberField() {
    RequireMore();
    SkipBlanks();
    if (Position < Data.size() && Data.at(Position) == '"') return Numbers::LenientNumber(ReadQuoted());
    const qsizetype start = Position;
    Position = FindEnd<true>(Data, Position);
    const double value = Numbers::LenientNumber(QByteArrayView(Data.constData() + start, Position - start));
    // Blanks after the number belong to it; then its delimiter, if one follows.
    SkipBlanks();
    if (Position < Data.size() && EndsTextField(Data.at(Position))) ConsumeDelimiter();
    return value;
}
