/*
 * Holds small conversions for folder paths, comment text, registry values and the help page's
 * address. ModifyComment and UnModifyComment are a pair: one turns line breaks into "^" for a
 * one-line form, the other turns each "^" back into CR LF. The registry reader answers each
 * failure it tests for with an empty string, so a caller cannot tell a missing value from an empty
 * one. The platform and help routines work on the shared Brindlewick::Startup state.
 */
#include "startup/SharedRoutines.h"

#include "platform/Registry.h"
#include "startup/Brindlewick.h"

#include <QUrl>

QString AddBackslash(const QString& path) {
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))) return path;
    return path + QLatin1Char('/');
}

QString UnModifyComment(const QString& comment) {
    Trace(QStringLiteral("S: UnModifyComment"));
    QString lines;
    // Each "^" grows from one character to two, so their count is exactly the extra room needed.
    lines.reserve(comment.size() + comment.count(QLatin1Char('^')));
    for (const QChar c : comment) {
        if (c == QLatin1Char('^'))
            lines += QStringLiteral("\r\n");
        else
            lines += c;
    }
    Trace(QStringLiteral("E: UnModifyComment"));
    return lines;
}

QString ModifyComment(const QString& text) {
    QString comment;
    comment.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // CR LF, a lone CR and a lone LF each give one "^": a CR LF b LF c becomes a^b^c.
        if (c == QLatin1Char('\r')) {
            comment += QLatin1Char('^');
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;  // the pair is one break
        } else if (c == QLatin1Char('\n')) {
            comment += QLatin1Char('^');
        } else {
            comment += c;
        }
    }
    return comment;
}

QString GetRegString(quint32 rootKey, const QString& subKey, const QString& valueName) {
    constexpr qsizetype BufferSize = 255;
    if (rootKey < Registry::HKeyClassesRoot || rootKey > Registry::HKeyDynData) return {};
    if (!Registry::OpenKey(rootKey, subKey)) return {};
    const auto value = Registry::QueryValue(rootKey, subKey, valueName);
    if (!value || value->Data.size() > BufferSize) return {};

    // The result is the first (byte count - 1) characters: a string loses its terminating zero,
    // a four-byte dword keeps three digits of its text.
    const qsizetype byteCount = value->Data.size();
    if (value->Type == Registry::TypeDWord && byteCount == 4) {
        const auto b = [&](int i) { return quint32(quint8(value->Data[i])); };
        // The number passes through single precision, as the stored dword always did.
        const float number = float(b(0) + 256u * b(1) + 65536u * b(2) + 16777216u * b(3));
        // A stored 5 gives "005" and a stored 12345 gives "123", because byteCount - 1 is 3 here.
        return QString::number(qulonglong(number)).rightJustified(3, QLatin1Char('0')).left(byteCount - 1);
    }
    return QString::fromUtf8(value->Data.left(byteCount - 1));
}

void GetPlatformId() {
    Brindlewick::Startup.PlatformId = 1;
    Brindlewick::Startup.ApiResult = 1;
}

QString HelpPageAddress() {
    const QString& page = Brindlewick::Startup.HelpFile;
    return page.isEmpty() ? QString() : QUrl::fromLocalFile(page).toString();
}
