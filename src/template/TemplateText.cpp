#include "template/TemplateText.h"

#include "template/PathParser.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace TemplateText {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; its five unassigned codes map to the
// C1 controls of the same number, as Windows itself does.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsAscii(QByteArrayView bytes) {
    // Eight bytes at a time and no way out early: plain ASCII, by far the most common, is read to
    // its end anyway, and a template's text is megabytes of it.
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    std::uint64_t any = 0;
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        any |= word;
    }
    for (; p < end; ++p) any |= static_cast<unsigned char>(*p);
    return (any & 0x8080808080808080u) == 0;
}

QString DecodeCp1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

char UpperAscii(char16_t c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c); }

}  // namespace

QString Decode(QByteArrayView bytes) {
    if (IsAscii(bytes)) return QString::fromLatin1(bytes.data(), bytes.size());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    return DecodeCp1252(bytes);
}

bool BoundComment(QString& comment) {
    if (comment.size() <= MaxCommentLength) return false;
    // A letter outside the first plane is not split in two.
    qsizetype keep = MaxCommentLength;
    if (comment.at(keep - 1).isHighSurrogate()) --keep;
    comment.truncate(keep);
    return true;
}

bool IsText(QByteArrayView bytes) {
    if (bytes.isEmpty()) return true;
    if (std::memchr(bytes.data(), 0, size_t(bytes.size()))) return false;
    if (IsAscii(bytes)) return true;
    // The five bytes Windows-1252 leaves unassigned; compared directly, since a search of them for
    // each byte of a long template was most of the time it took to read.
    const auto unassigned = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
    };
    if (std::none_of(bytes.begin(), bytes.end(), unassigned)) return true;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes);  // decoding happens only when the result is taken
    return !utf8.hasError();
}

void AppendDecoded(QString& text, QByteArrayView bytes) {
    // ASCII, by far the most common, is widened as Latin-1 in one pass; anything else is decoded whole.
    if (IsAscii(bytes))
        text.append(QLatin1StringView(bytes.data(), bytes.size()));
    else
        text.append(Decode(bytes));
}

QByteArrayList SplitLines(const QByteArray& text) {
    QByteArrayList lines;
    const char* p = text.constData();
    const char* end = p + text.size();
    while (p < end) {
        const char* stop = p;
        while (stop < end && *stop != '\r' && *stop != '\n') ++stop;
        lines.append(QByteArray(p, stop - p));
        if (stop < end && *stop == '\r' && stop + 1 < end && stop[1] == '\n') ++stop;
        p = stop + 1;
    }
    return lines;
}

bool StartsWithKeyword(QStringView text, QLatin1StringView keyword) {
    if (text.size() < keyword.size()) return false;
    for (qsizetype i = 0; i < keyword.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80 || UpperAscii(c) != keyword[i].toLatin1()) return false;
    }
    return true;
}

bool EqualsKeyword(QStringView text, QLatin1StringView keyword) {
    return text.size() == keyword.size() && StartsWithKeyword(text, keyword);
}

std::optional<Brindlewick::SoundMode> SoundModeHeader(QStringView line) {
    using Brindlewick::SoundMode;
    for (const SoundMode mode : {SoundMode::Sync1, SoundMode::Sync2, SoundMode::Async})
        if (EqualsKeyword(line, Brindlewick::SoundModeKeyword(mode))) return mode;
    return std::nullopt;
}

QString ResolvePath(const QString& value, const QString& templateFolder) {
    PathParser parser;
    parser.SetFileSpec(value);
    return parser.FilePath.isEmpty() ? templateFolder + value : value;
}

}  // namespace TemplateText
