/*
 * Splits a path by searching from its end: the last dot starts the extension, the last separator
 * starts the file name, and the folder part is whatever precedes the name.
 */
#include "template/PathParser.h"

qsizetype PathParser::FileNameStart() const {
    const qsizetype separator = qMax(Spec.lastIndexOf(QLatin1Char('\\')), Spec.lastIndexOf(QLatin1Char('/')));
    if (separator >= 0) return separator + 1;
    // No separator: a drive such as "C:" is still the folder part.
    return Spec.indexOf(QLatin1Char(':')) + 1;
}

void PathParser::SetFileSpec(const QString& vNewValue) {
    Spec = vNewValue;

    const qsizetype dot = Spec.lastIndexOf(QLatin1Char('.'));
    FileExtension = dot >= 0 ? Spec.mid(dot + 1) : QString();

    // Name and folder share this one cut, so joined they give Spec again: "C:a.bmp" splits into
    // "C:" and "a.bmp".
    const qsizetype start = FileNameStart();
    FileName = Spec.mid(start);
    FilePath = Spec.left(start);

    FileURL.clear();
    const qsizetype slashes = Spec.indexOf(QLatin1String("//"));
    if (slashes >= 0) {
        const QString rest = Spec.mid(slashes + 2);
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        if (slash >= 0) FileURL = rest.mid(slash + 1);
    }
}
