#pragma once

#include "core/Brindlewick.h"
#include "platform/MediaPlayer.h"

#include <QString>

#include <functional>

class Pacing;
class QTimer;

// The show's sounds in the three sound modes of its slide table: 1, each slide's sound through the
// wave player, stopped by a slide without one; 2, each slide's sound through the media player, the
// slide staying until it has ended; 3, the sound list played one after another through the media
// player, independently of the slides, driven by Timer2. In a self-contained show the sounds come
// out of the running file into the user's private folder, one at a time; otherwise from their files.
class SlideSounds {
public:
    struct Parts {
        Brindlewick::SlideTable& Slides;
        MediaPlayerControl& Player;  // MediaPlayer1
        WaveSound& Wave;
        QTimer& Timer2;
        Pacing& Pace;
        const qint16& Exiting;
        // What the hidden label shows of the players' work.
        std::function<void(const QString&)> Note;
    };
    explicit SlideSounds(Parts parts);

    // The running file the sounds come out of, with its positions; without one, from their files.
    void FromShowFile(const QString& file, const Brindlewick::PositionTables& positions);

    // The slide table's sound mode: the only place the show reads it.
    Brindlewick::SoundMode Mode() const;
    // Before the slide table is read: no sounds, and the sound list starts at its first entry.
    void Forget();
    // After it is read: a show that waits for each slide's sound looks twice a second whether it has
    // ended, and the media player rewinds its sounds.
    void Loaded(QTimer& timer1);

    // In mode 2 the slide on screen stays while its sound plays.
    bool HoldsTheSlide() const;
    // The sound that goes with slide index, as its picture is shown.
    void Start(int index);
    // Timer2's tick: in mode 3, the next sound of the list once the one before has ended.
    void Tick();
    // The end of the show: the sound that plays stops.
    void Stop();

    qint16 AsyncSoundPending = 0;  // mode 3: Timer2 still to be started by the first slide
    qint16 AsyncSoundIndex = -1;   // mode 3: the entry of the sound list playing

private:
    // Copies item index's sound out of the running file for the media player; "" when it has none.
    QString ExtractSound(int index);

    Parts Show;
    QString RunningFile;
    const Brindlewick::PositionTables* Positions = nullptr;
};
