/*
 * Derives the file patterns and the sentence of format names afresh on each call from one constant
 * table, built on first use, so a new row reaches them all.
 */
#include "picture/PictureFormats.h"

const std::vector<PictureFormat>& PictureFormats() {
    static const std::vector<PictureFormat> formats{
        {"gif", "GIF", "gif", false},       {"jpe", "JPEG", "jpeg", true},   {"jpg", "JPEG", "jpeg", true},
        {"bmp", "BMP", "bmp", false},       {"wmf", "WMF", "", true},        {"jpeg", "JPEG", "jpeg", true},
        {"png", "PNG", "png", false},       {"webp", "WebP", "webp", false}, {"tif", "TIFF", "tiff", false},
        {"tiff", "TIFF", "tiff", false},    {"heic", "HEIC", "", true},      {"heif", "HEIC", "", true},
        {"avif", "AVIF", "", true},         {"ico", "ICO", "ico", false},
    };
    return formats;
}

QStringList PicturePatterns() {
    QStringList patterns;
    for (const PictureFormat& format : PictureFormats()) patterns << QStringLiteral("*.") + QLatin1String(format.Extension);
    return patterns;
}

QString PicturePatternList() { return PicturePatterns().join(QLatin1Char(';')); }

QString PictureFormatNames() {
    QStringList names;
    // Extensions sharing a name count once, at the first one's place: jpe, jpg and jpeg give a
    // single JPEG, after GIF.
    for (const PictureFormat& format : PictureFormats())
        if (!names.contains(QLatin1String(format.Name))) names << QLatin1String(format.Name);
    // Taken off before the join, so "and" precedes it instead of a comma; takeLast needs a
    // non-empty list, which the table's rows ensure.
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}
