#pragma once

#include <QSet>
#include <QString>


// Which slides of a show have failed since a picture last showed. A slide that fails shows its own
// reason; once every slide has failed (a folder of nothing but damaged pictures), the show says so
// once, in one text that stays on the screen, instead of one slide of message after another.
class FailedSlides {
public:
    // A picture was shown: the show works again.
    void Shown() { Failed.clear(), Said = false; }

    // Slide index of count failed with reason (count 0: the count is not known yet); where names
    // the folder, template or show file. The text to show, and whether it is the one text for the whole show, already on the screen.
    struct Text {
        QString Said;
        bool Again = false;
        bool operator==(const Text&) const = default;
    };
    Text Failure(int index, int count, const QString& reason, const QString& where);

private:
    QSet<int> Failed;
    bool Said = false;
    QString Whole;
};
