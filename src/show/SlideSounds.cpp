/*
 * Plays a show's sounds in the way the slide table's mode asks for. Start plays the sound of one
 * slide or, in mode Async, sets Timer2 going, after which Tick moves through the sound list by
 * asking the player for its state. Positions decides the source: while it is null, sounds are
 * named files; once FromShowFile has set it, ExtractSound first copies each one out of the running
 * file. Forget resets the mode in the table itself, so it belongs before the table is read, and
 * Loaded after.
 */
#include "show/SlideSounds.h"

#include "core/NumberConventions.h"
#include "core/PlatformError.h"
#include "platform/TempFolder.h"
#include "show/Pacing.h"
#include "showfile/ShowReader.h"

#include <QTimer>

#include <algorithm>

namespace {
constexpr int SyncWaitMilliseconds = 500;  // how often mode 2 looks whether the slide's sound has ended
}

SlideSounds::SlideSounds(Parts parts) : Show(std::move(parts)) {}

void SlideSounds::FromShowFile(const QString& file, const Brindlewick::PositionTables& positions) {
    RunningFile = file;
    // Only the address is kept, so the tables must outlive this object.
    Positions = &positions;
}

Brindlewick::SoundMode SlideSounds::Mode() const { return Show.Slides.SoundMode; }

void SlideSounds::Forget() {
    Show.Slides.SoundMode = Brindlewick::SoundMode::None;
    AsyncSoundPending = Numbers::True;
    AsyncSoundIndex = -1;
}

void SlideSounds::Loaded(QTimer& timer1) {
    if (Mode() == Brindlewick::SoundMode::Sync2) timer1.setInterval(SyncWaitMilliseconds);
    if (Mode() == Brindlewick::SoundMode::Sync2 || Mode() == Brindlewick::SoundMode::Async) Show.Player.AutoRewind = true;
}

bool SlideSounds::HoldsTheSlide() const {
    return Mode() == Brindlewick::SoundMode::Sync2 && Show.Player.PlayState() == MediaPlayerControl::Playing;
}

void SlideSounds::Start(int index) {
    const QString sound = Show.Slides.Sounds[size_t(std::clamp<int>(index, 0, Brindlewick::TableSize - 1))];
    switch (Mode()) {
    case Brindlewick::SoundMode::Sync1:
    case Brindlewick::SoundMode::Sync2:
        if (Positions) {
            // Both modes play an embedded sound through the player; they differ only in the wait.
            const QString embedded = ExtractSound(index);
            // With no embedded sound nothing more is needed: ExtractSound has already stopped the
            // player, so the slide is silent.
            if (!embedded.isEmpty()) {
                Show.Player.Stop();
                Show.Player.SetFileName(embedded);
                Show.Player.Play();
            }
        } else if (Mode() == Brindlewick::SoundMode::Sync1) {
            // A slide without a sound stops the one before it.
            Show.Wave.PlaySound(sound);
        } else {
            Show.Player.SetFileName(sound);
            Show.Player.Play();
            Show.Note(QStringLiteral("Play"));
        }
        break;
    case Brindlewick::SoundMode::Async:
        // The first slide starts Timer2 and clears the flag; later slides leave the list running
        // undisturbed until Forget sets it again.
        if (AsyncSoundPending) {
            Show.Timer2.start();
            AsyncSoundPending = Numbers::False;
        }
        break;
    default:
        break;
    }
}

void SlideSounds::Tick() {
    if (Show.Exiting || Mode() != Brindlewick::SoundMode::Async) return;
    const int state = Show.Player.PlayState();
    Show.Note(QStringLiteral("Media Player=%1").arg(state));
    if (state != MediaPlayerControl::Stopped && state != MediaPlayerControl::Paused && state != MediaPlayerControl::Closed)
        return;
    // Moved on before loading, so an entry that is empty or fails is not tried again until the
    // list comes round. From -1 the first tick gives 0; with LastSoundIndex 2 the entries run 0,
    // 1, 2, 0.
    AsyncSoundIndex = qint16(AsyncSoundIndex + 1);
    if (AsyncSoundIndex > Show.Slides.LastSoundIndex) AsyncSoundIndex = 0;
    if (!Positions) {
        Show.Player.SetFileName(Show.Slides.Sounds[size_t(AsyncSoundIndex)]);
        return;
    }
    try {
        const QString embedded = ExtractSound(AsyncSoundIndex);
        if (!embedded.isEmpty()) Show.Player.SetFileName(embedded);
    } catch (const PlatformError&) {
        // An unreadable embedded sound is skipped; the list goes on at the next tick.
    }
}

void SlideSounds::Stop() {
    if (Mode() == Brindlewick::SoundMode::Async) Show.Player.Stop();
    if (Mode() == Brindlewick::SoundMode::Sync1) Show.Wave.PlaySound(QString());
}

// Positions must be set, which both callers check. The player is stopped and its file name cleared
// even when the item turns out to have no sound.
QString SlideSounds::ExtractSound(int index) {
    // The player lets go of the previous temporary sound before it is written again.
    Show.Player.Visible = false;
    Show.Player.Stop();
    Show.Player.SetFileName(QString());
    // Lives until the return, so it spans the whole load, also when that throws.
    const TimerHold hold(Show.Pace);
    return LoadImbeddedSound(RunningFile, *Positions, index, TempFolder::PrivateFolder(), Show.Exiting);
}
