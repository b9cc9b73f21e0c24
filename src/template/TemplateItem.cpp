/*
 * Converts between the designer's item and the show's slide. In one direction the file name is
 * derived from the path; in the other an empty name leaves the path out.
 */
#include "template/TemplateItem.h"

#include "template/PathParser.h"

namespace {

QString FileNamePart(const QString& path) {
    PathParser parser;
    parser.SetFileSpec(path);
    return parser.FileName;
}

}  // namespace

Brindlewick::Slide SlideOf(const TemplateItem& item) {
    return Brindlewick::Slide{item.ImageName.isEmpty() ? QString() : item.ImagePath, item.Comment, item.Dissolve,
                              item.SoundName.isEmpty() ? QString() : item.SoundPath};
}

TemplateItem ItemOf(const Brindlewick::Slide& slide) {
    TemplateItem item;
    item.ImageName = FileNamePart(slide.Picture);
    item.ImagePath = slide.Picture;
    item.SoundName = FileNamePart(slide.Sound);
    item.SoundPath = slide.Sound;
    item.Dissolve = slide.Transition;
    QString comment = slide.Comment;
    // The break after the last line goes first, or it would become a trailing "^": a CR LF b CR LF
    // gives a^b.
    if (comment.endsWith(QLatin1String("\r\n"))) comment.chop(2);
    item.Comment = comment.replace(QLatin1String("\r\n"), QLatin1String("^"));
    return item;
}
