// The show's sounds on their own: the three modes from files and from a running show file.
#include "show/SlideSounds.h"

#include "FakeMediaPlayer.h"
#include "ShowFileFixture.h"
#include "core/PlatformError.h"
#include "platform/TempFolder.h"
#include "show/Pacing.h"

#include <QTimer>

namespace {

// Runs SlideSounds against a recording wave player, a fake media player and real timers, so that a
// test reads off which player was called, in what order and with which path. The tests change the
// slide table, the mode and Exiting after the object is made, and expect the next call to go by
// the new values.
class SlideSoundsTest : public ShowFileFixture {
protected:
    struct RecordingWave : WaveSound {
        void PlaySound(const QString& path) override { Played << path; }
        bool IsPlaying() const override { return false; }
        QStringList Played;
    };
    // Makes the object at the first call and returns the same one after that, so what it remembers
    // lasts from call to call within a test. Forget runs once, straight after the making; a test
    // that wants a fresh start resets Made.
    SlideSounds& Sounds() {
        if (!Made) {
            Made = std::make_unique<SlideSounds>(SlideSounds::Parts{
                Slides, Player, Wave, Timer2, Pace, Exiting, [this](const QString& text) { Notes << text; }});
            Made->Forget();
        }
        return *Made;
    }
    FakeMediaPlayer Player;
    RecordingWave Wave;
    QTimer Timer1;
    QTimer Timer2;
    qint16 Delay = 0;
    qint16 Exiting = 0;
    // Built from the four members above it, so it has to be declared after them.
    Pacing Pace{Timer1, Timer2, Delay, Exiting};
    QStringList Notes;
    // Declared last and so destroyed first, while the players, timers and pacing handed to it
    // still exist.
    std::unique_ptr<SlideSounds> Made;
};

TEST_F(SlideSoundsTest, EachModeFromFiles) {
    const struct {
        Brindlewick::SoundMode Mode;
        QStringList Played;  // through the wave player
        // In Sync2 the second slide's empty path still reaches the player, followed by a play; in
        // Sync1 it reaches the wave player as an empty path.
        QStringList Calls;   // of the media player
        bool Timer2Runs;
    } cases[] = {
        {Brindlewick::SoundMode::None, {}, {}, false},
        {Brindlewick::SoundMode::Sync1, {"/s/one.wav", ""}, {}, false},
        {Brindlewick::SoundMode::Sync2, {}, {"file /s/one.wav", "play", "file ", "play"}, false},
        {Brindlewick::SoundMode::Async, {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Mode));
        // Each mode gets an object of its own, and the recordings and Timer2 are cleared with it;
        // otherwise calls or a running timer from the mode before would count for this one.
        Made.reset();
        Wave.Played.clear();
        Player.Calls.clear();
        Timer2.stop();
        // Called for its effect alone: the making and Forget are over before the mode and the
        // paths are set.
        Sounds();
        Slides.SoundMode = c.Mode;
        Slides.Sounds[0] = QStringLiteral("/s/one.wav");
        Slides.Sounds[1].clear();
        Sounds().Start(0);
        Sounds().Start(1);
        EXPECT_EQ(Wave.Played, c.Played);
        EXPECT_EQ(Player.Calls, c.Calls);
        EXPECT_EQ(Timer2.isActive(), c.Timer2Runs);
        // Async plays nothing in Start. It leaves Timer2 running and a pending index of 0, where
        // the other modes leave -1.
        EXPECT_EQ(Sounds().AsyncSoundPending, c.Mode == Brindlewick::SoundMode::Async ? 0 : -1);
    }
}

TEST_F(SlideSoundsTest, ModeTwoHoldsTheSlideWhileItsSoundPlaysAndLooksTwiceASecond) {
    Sounds();
    Slides.SoundMode = Brindlewick::SoundMode::Sync2;
    Timer1.setInterval(10000);
    // Brings the 10000 ms set above down to 500, so the end of a sound is noticed within about
    // half a second.
    Sounds().Loaded(Timer1);
    EXPECT_EQ(Timer1.interval(), 500);
    EXPECT_TRUE(Player.AutoRewind);
    Slides.Sounds[0] = QStringLiteral("/s/one.wav");
    // The mode alone holds nothing: no sound has been started yet.
    EXPECT_FALSE(Sounds().HoldsTheSlide());
    Sounds().Start(0);
    EXPECT_TRUE(Sounds().HoldsTheSlide());
    Player.State = MediaPlayerControl::Stopped;
    EXPECT_FALSE(Sounds().HoldsTheSlide());
}

TEST_F(SlideSoundsTest, TheSoundListGoesRoundOnceEachSoundHasEnded) {
    Sounds();
    Slides.SoundMode = Brindlewick::SoundMode::Async;
    Slides.Sounds[0] = QStringLiteral("/s/a.wav");
    Slides.Sounds[1] = QStringLiteral("/s/b.wav");
    // The last index, not a count: 1 means two sounds, so the three rounds play 0, 1 and then 0
    // again.
    Slides.LastSoundIndex = 1;
    QStringList played;
    for (int tick = 0; tick < 3; ++tick) {
        Sounds().Tick();
        played << Player.Name;
        Sounds().Tick();  // still playing: nothing changes
        EXPECT_EQ(Player.Name, played.last());
        // The test itself ends the sound, which lets the next Tick move on.
        Player.State = MediaPlayerControl::Stopped;
    }
    EXPECT_EQ(played, (QStringList{"/s/a.wav", "/s/b.wav", "/s/a.wav"}));
    // The sound has ended and b.wav would be next, so an unchanged name shows that Tick starts
    // nothing once Exiting is set.
    Exiting = -1;
    Sounds().Tick();
    EXPECT_EQ(Player.Name, "/s/a.wav");
}

TEST_F(SlideSoundsTest, SoundsComeOutOfTheShowFileOneAtATime) {
    const QString show = WriteShow({{Bytes("p.jpg", "picture"), Bytes("one.wav", "RIFF one")},
                                    {Bytes("q.jpg", "picture"), QString()},
                                    {QString(), Bytes("three.wav", "RIFF three")}},
                                   2);
    Sounds().FromShowFile(show, Positions);
    Slides.SoundMode = Brindlewick::SoundMode::Sync2;
    Timer1.start(60000);  // the slide timer stops while a sound is copied, and runs again after
    Sounds().Start(0);
    // Every sound is copied to this one path, so its content, not its name, tells which sound is
    // there. The calls below show the player stopped and given an empty name before it gets the
    // path.
    const QString extracted = TempFolder::PrivateFolder() + "/Glimmerhaven.wav";
    EXPECT_EQ(Player.Name, extracted);
    EXPECT_EQ(Unpadded(ReadFile(extracted)), "RIFF one");
    EXPECT_EQ(Player.Calls, (QStringList{"stop", "file ", "stop", "file " + extracted, "play"}));
    EXPECT_TRUE(Timer1.isActive());
    EXPECT_FALSE(Timer2.isActive());
    // A slide without a sound lets go of the one before and starts nothing.
    Player.Calls.clear();
    Sounds().Start(1);
    EXPECT_EQ(Player.Calls, (QStringList{"stop", "file "}));
    Sounds().Start(2);
    EXPECT_EQ(Unpadded(ReadFile(extracted)), "RIFF three");
    EXPECT_EQ(Player.Calls.last(), "play");
}

TEST_F(SlideSoundsTest, TheSoundListOfAShowFileSkipsWhatCannotBeRead) {
    const QString show =
        WriteShow({{QString(), Bytes("a.wav", "RIFF a")}, {QString(), Bytes("b.wav", "RIFF b")}}, 3);
    Sounds().FromShowFile(show, Positions);
    Slides.SoundMode = Brindlewick::SoundMode::Async;
    Slides.LastSoundIndex = 1;
    Sounds().Tick();
    const QString extracted = TempFolder::PrivateFolder() + "/Glimmerhaven.wav";
    EXPECT_EQ(Player.Name, extracted);
    EXPECT_EQ(Unpadded(ReadFile(extracted)), "RIFF a");
    // The show file goes away: the next sound cannot be read, the list goes on at the next tick.
    QFile::remove(show);
    Player.State = MediaPlayerControl::Stopped;
    EXPECT_NO_THROW(Sounds().Tick());
    // The index has moved on to the sound that could not be read, and the empty name shows that
    // the first sound's copy is not left in the player to be heard again.
    EXPECT_EQ(Sounds().AsyncSoundIndex, 1);
    EXPECT_EQ(Player.Name, "");
}

TEST_F(SlideSoundsTest, TheEndOfTheShowStopsTheSoundThatPlays) {
    for (const Brindlewick::SoundMode mode : {Brindlewick::SoundMode::Sync1, Brindlewick::SoundMode::Sync2, Brindlewick::SoundMode::Async}) {
        SCOPED_TRACE(int(mode));
        Wave.Played.clear();
        Player.Calls.clear();
        // The object is made in the first pass and kept, so Stop has to go by the mode set just
        // before it. Sync1 is ended by an empty path to the wave player, Async by a stop of the
        // media player; in Sync2 neither gets a call.
        Sounds();
        Slides.SoundMode = mode;
        Sounds().Stop();
        EXPECT_EQ(Wave.Played, mode == Brindlewick::SoundMode::Sync1 ? QStringList{QString()} : QStringList{});
        EXPECT_EQ(Player.Calls, mode == Brindlewick::SoundMode::Async ? QStringList{"stop"} : QStringList{});
    }
}

}  // namespace
