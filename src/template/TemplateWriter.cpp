#include "template/TemplateWriter.h"

#include "platform/Files.h"
#include "core/SharedRoutines.h"

namespace {

void Line(QByteArray& text, const QString& line) {
    text += line.toUtf8();
    text += "\r\n";
}

}  // namespace

QByteArray TemplateFileText(const TemplateItems& items, TemplateSoundMode mode) {
    QByteArray text;
    Line(text, mode == TemplateSoundMode::Sync1   ? QStringLiteral("SOUNDSYNC=1")
               : mode == TemplateSoundMode::Sync2 ? QStringLiteral("SOUNDSYNC=2")
                                                  : QStringLiteral("SOUNDASYNC"));
    if (mode == TemplateSoundMode::Async) {
        for (const TemplateItem& item : items) {
            if (!item.SoundName.isEmpty()) Line(text, QStringLiteral("SOUND=") + item.SoundPath);
        }
    }
    for (const TemplateItem& item : items) {
        if (!item.ImageName.isEmpty()) {
            Line(text, QString());
            Line(text, QStringLiteral("IMAGE=") + item.ImagePath);
        }
        if (mode != TemplateSoundMode::Async && !item.SoundName.isEmpty())
            Line(text, QStringLiteral("SOUND=") + item.SoundPath);
        if (!item.Dissolve.isEmpty()) Line(text, QStringLiteral("DISSOLVE=") + item.Dissolve);
        // Each "^" of the stored comment is a line of its own in the file.
        if (!item.Comment.isEmpty()) Line(text, UnModifyComment(item.Comment));
    }
    return text;
}

void WriteTemplate(const TemplateItems& items, TemplateSoundMode mode, const QString& path) {
    Files::ReplaceFile(path, TemplateFileText(items, mode));
}
