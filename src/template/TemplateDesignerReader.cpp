/*
 * Turns template text into the designer's item list, line by line, and records which comments had
 * to be cut. An image line starts an item, and the transition, sound and comment lines after it
 * fill that item; in Async mode a sound line can start one too. The sound mode is running state: a
 * header line changes it for the lines below, not for those already read. Transition and comment
 * lines that come before the first item are passed over.
 */
#include "template/TemplateDesignerReader.h"

#include "template/PathParser.h"
#include "template/TemplateKeywords.h"
#include "template/TemplateText.h"
#include "platform/Files.h"

#include <algorithm>

namespace {

bool IsDissolveName(const QString& value, const Brindlewick::DissolveTable& names) {
    // DissolveNameCount is the highest index in use, so the end lies one further: a count of 14
    // searches entries 0 to 14.
    const auto end = names.DissolveNames.begin() + names.DissolveNameCount + 1;
    return std::find(names.DissolveNames.begin(), end, value) != end;
}

// The text after the first "=" of the line.
QString ValueOf(const QString& line) { return line.mid(line.indexOf(QLatin1Char('=')) + 1); }

QString FileNamePart(const QString& value) {
    PathParser parser;
    parser.SetFileSpec(value);
    return parser.FileName;
}

}  // namespace

DesignerTemplate ReadDesignerTemplate(const QByteArray& text, const QString& templatePath,
                                      Brindlewick::SoundMode selectedMode, const Brindlewick::DissolveTable& names) {
    using namespace TemplateText;
    DesignerTemplate result;
    result.SoundMode = selectedMode;
    if (!text.isEmpty() && !IsText(text)) {
        result.NotATemplate = true;
        return result;
    }
    // Points into result.Items, whose storage can move as it grows, so it must be taken anew after
    // every append.
    TemplateItem* current = nullptr;

    for (const QByteArray& bytes : SplitLines(text)) {
        const QString line = Decode(bytes);
        if (const std::optional<Brindlewick::SoundMode> mode = SoundModeHeader(line)) {
            result.SoundMode = *mode;
            result.HeaderSeen = true;
        } else if (StartsWithKeyword(line, TemplateKeywords::Image)) {
            const QString value = ValueOf(line);
            TemplateItem item;
            item.ImageName = FileNamePart(value);
            item.ImagePath = ResolvePath(value, templatePath);
            result.Items.append(item);
            current = &result.Items.last();
        } else if (StartsWithKeyword(line, TemplateKeywords::Dissolve)) {
            const QString value = ValueOf(line);
            if (current && IsDissolveName(value, names)) current->Dissolve = value;
        } else if (StartsWithKeyword(line, TemplateKeywords::Sound)) {
            // In Async mode each sound is an item of its own, unless the current item has none yet;
            // the mode in force at this very line decides.
            if (result.SoundMode == Brindlewick::SoundMode::Async && (!current || !current->SoundName.isEmpty())) {
                // After an image line the first sound fills the image's item; a second one starts
                // an item without a picture, and the comment lines that follow go there.
                result.Items.append(TemplateItem{});
                current = &result.Items.last();
            }
            // Outside Async mode a sound line before the first image has no item to join and is
            // dropped.
            if (current) {
                const QString value = ValueOf(line);
                current->SoundName = FileNamePart(value);
                current->SoundPath = ResolvePath(value, templatePath);
            }
        } else if (!line.isEmpty() && !line.startsWith(QLatin1Char(TemplateKeywords::RemarkMark)) && current) {
            QString& comment = current->Comment;
            const qsizetype item = current - result.Items.data();
            if (comment.size() >= MaxCommentLength) {
                // However many lines follow a full comment, its item is listed once; looking at
                // the last entry is enough because items are filled in order.
                if (result.CutComments.isEmpty() || result.CutComments.last() != item) result.CutComments << item;
                continue;
            }
            if (!comment.isEmpty()) comment += QLatin1Char('^');
            comment += line;
            if (BoundComment(comment)) result.CutComments << item;
        }
    }
    // Empty text passes as a template without items, and a header line alone is enough for the
    // text to count as one.
    result.NotATemplate = !text.isEmpty() && result.Items.isEmpty() && !result.HeaderSeen;
    return result;
}

QString CutCommentsNote(const DesignerTemplate& read) {
    QStringList lines;
    for (const qsizetype item : read.CutComments)
        lines << QStringLiteral("The comment of item %1 is longer than %2 characters; the rest of it is left out.")
                     .arg(item + 1)
                     .arg(TemplateText::MaxCommentLength);
    return lines.join(QLatin1Char('\n'));
}

DesignerTemplate ReadDesignerTemplateFile(const QString& file, const QString& templatePath,
                                          Brindlewick::SoundMode selectedMode, const Brindlewick::DissolveTable& names) {
    return ReadDesignerTemplate(Files::ReadWholeFile(file), templatePath, selectedMode, names);
}
