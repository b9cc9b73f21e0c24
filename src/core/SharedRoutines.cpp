/*
 * Small text helpers: one pair converts comments between their stored one-line form and the lines
 * an editor shows, and the others finish a folder path or build a file URL.
 */
#include "core/SharedRoutines.h"


#include <QUrl>

QString AddBackslash(const QString& path) {
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))) return path;
    return path + QLatin1Char('/');
}

QString UnModifyComment(const QString& comment) {
    Trace(QStringLiteral("S: UnModifyComment"));
    QString lines;
    // Each "^" grows from one character to two, so "a^b" needs room for 3 + 1 = 4.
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
        if (c == QLatin1Char('\r')) {
            comment += QLatin1Char('^');
            // Without this skip "a", CR LF, "b" would become "a^^b" and gain an empty line on the
            // way back.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;  // the pair is one break
        } else if (c == QLatin1Char('\n')) {
            comment += QLatin1Char('^');
        } else {
            comment += c;
        }
    }
    return comment;
}

void GetPlatformId(Brindlewick::StartupState& startup) {
    startup.PlatformId = 1;
    startup.ApiResult = 1;
}

QString HelpPageAddress(const QString& page) {
    return page.isEmpty() ? QString() : QUrl::fromLocalFile(page).toString();
}
