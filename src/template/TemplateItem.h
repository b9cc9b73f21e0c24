#pragma once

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
