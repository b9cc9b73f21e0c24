#pragma once

#include <QList>
#include <QString>

// How a template's sounds are played, chosen by its header line.
enum class TemplateSoundMode {
    Sync1,  // "SOUNDSYNC=1": each slide starts its own sound and does not wait for it
    Sync2,  // "SOUNDSYNC=2": the next slide waits until the slide's sound has ended
    Async,  // "SOUNDASYNC": the sounds form a list of their own, played one after another
};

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
