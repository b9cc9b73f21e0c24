#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The line under a slide that has no comment of its own: the date the photo was taken in the
// locale's long form (caption 1), with the file's name below it (caption 2), and for a memory of
// this day how many years ago that was. Nothing for caption 0 outside the memories.
namespace SlideCaption {

QString Text(qint16 caption, const QDateTime& taken, const QString& path, int yearsAgo,
             const QLocale& locale = QLocale());

// "1 year ago", "3 years ago"; nothing for 0.
QString YearsAgo(int years);

}  // namespace SlideCaption
