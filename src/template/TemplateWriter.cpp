#include "template/TemplateWriter.h"

#include "template/TemplateKeywords.h"
#include "platform/Files.h"
#include "core/SharedRoutines.h"

namespace {

void Line(QByteArray& text, const QString& line) {
    text += line.toUtf8();
    text += "\r\n";
}

}  // namespace

QByteArray TemplateFileText(const TemplateItems& items, Brindlewick::SoundMode mode) {
    QByteArray text;
    // A mode of None has no header line of its own: such a template is written as the first mode.
    Line(text, Brindlewick::SoundModeKeyword(mode == Brindlewick::SoundMode::None ? Brindlewick::SoundMode::Sync1 : mode));
    if (mode == Brindlewick::SoundMode::Async) {
        for (const TemplateItem& item : items) {
            if (!item.SoundName.isEmpty()) Line(text, QString(TemplateKeywords::Sound) + item.SoundPath);
        }
    }
    for (const TemplateItem& item : items) {
        if (!item.ImageName.isEmpty()) {
            Line(text, QString());
            Line(text, QString(TemplateKeywords::Image) + item.ImagePath);
        }
        if (mode != Brindlewick::SoundMode::Async && !item.SoundName.isEmpty())
            Line(text, QString(TemplateKeywords::Sound) + item.SoundPath);
        if (!item.Dissolve.isEmpty()) Line(text, QString(TemplateKeywords::Dissolve) + item.Dissolve);
        // Each "^" of the stored comment is a line of its own in the file.
        if (!item.Comment.isEmpty()) Line(text, UnModifyComment(item.Comment));
    }
    return text;
}

void WriteTemplate(const TemplateItems& items, Brindlewick::SoundMode mode, const QString& path) {
    Files::ReplaceFile(path, TemplateFileText(items, mode));
}
