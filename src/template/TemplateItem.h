#pragma once

#include "core/Brindlewick.h"
#include "core/SoundMode.h"

#include <QList>
#include <QString>

// One entry of a template as the designer holds it: one row of its item list.
struct TemplateItem {
    QString ImageName;  // file-name part of the image; "" = no image
    QString SoundName;  // file-name part of the sound; "" = no sound
    QString Dissolve;   // one of DissolveNames, or ""
    QString Comment;    // every line break written as "^"; "" = no comment
    QString ImagePath;  // full path of the image
    QString SoundPath;  // full path of the sound

    friend bool operator==(const TemplateItem&, const TemplateItem&) = default;
};

using TemplateItems = QList<TemplateItem>;

// The slide an item makes in the show: its picture and sound paths (none where it names none), its
// transition, and its comment as the item holds it ("^" between lines, which the show reads too).
Brindlewick::Slide SlideOf(const TemplateItem& item);

// The item a slide of the show makes in the designer: the names are its paths' file-name parts,
// and a comment read as lines ending CR LF comes back with "^" between them.
TemplateItem ItemOf(const Brindlewick::Slide& slide);
