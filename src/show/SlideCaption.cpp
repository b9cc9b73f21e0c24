/*
 * Builds the caption from up to three lines, each left out when its setting or data is lacking.
 */
#include "show/SlideCaption.h"

#include <QFileInfo>
#include <QStringList>

namespace SlideCaption {

QString YearsAgo(int years) {
    if (years <= 0) return {};
    return years == 1 ? QStringLiteral("1 year ago") : QStringLiteral("%1 years ago").arg(years);
}

QString Text(qint16 caption, const QDateTime& taken, const QString& path, int yearsAgo, const QLocale& locale) {
    QStringList lines;
    // An invalid date drops only this line: caption 2 then still shows the file name.
    if (caption >= 1 && taken.isValid()) lines << locale.toString(taken.date(), QLocale::LongFormat);
    if (caption >= 2 && !path.isEmpty()) lines << QFileInfo(path).fileName();
    if (yearsAgo > 0) lines << YearsAgo(yearsAgo);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace SlideCaption
