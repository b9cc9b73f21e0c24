#pragma once

#include "template/TemplateItem.h"
#include "core/Brindlewick.h"

#include <QByteArray>
#include <QString>

// The designer's reading of a template: whole lines, five rules, every item kept.
struct DesignerTemplate {
    Brindlewick::SoundMode SoundMode = Brindlewick::SoundMode::Sync1;
    TemplateItems Items;
    // The items (counted from 0) whose comment was longer than a comment may be: each is kept to
    // its first MaxCommentLength characters.
    QList<qsizetype> CutComments;
    // A sound-mode header line was read.
    bool HeaderSeen = false;
    // The file holds something, but nothing a template is made of: no item and no header line,
    // or bytes that are not text at all. Its items are then left out.
    bool NotATemplate = false;
};

// Reads template text. templatePath is the template's folder (ending in a separator), against
// which bare file names are resolved; selectedMode is the sound mode selected before reading,
// kept when the text has no header line. Transition names are kept only when they are one of
// names exactly.
DesignerTemplate ReadDesignerTemplate(const QByteArray& text, const QString& templatePath,
                                      Brindlewick::SoundMode selectedMode, const Brindlewick::DissolveTable& names);

// What the user is told of the comments that were cut, one line per item (counted from 1 for the
// user); "" when none was.
QString CutCommentsNote(const DesignerTemplate& read);

// The same from a file; a file that cannot be opened or read throws PlatformError.
DesignerTemplate ReadDesignerTemplateFile(const QString& file, const QString& templatePath,
                                          Brindlewick::SoundMode selectedMode, const Brindlewick::DissolveTable& names);
