// Real sound through Qt Multimedia, run by the test "sound.real" under a private PulseAudio server
// with a null sink (scripts/with-pulseaudio); skipped elsewhere, and left out of the plain run of the
// unit tests. The play state reads 2 while a file of known length plays and something else once it
// has ended. The sounds are the tones of tests/data/sounds.
#include "platform/MediaPlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString TestData = QStringLiteral(GH_TEST_DATA "/sounds");

// How long the player reports playing, watched every 20 ms for at most limit seconds.
double PlayingSeconds(MediaPlayerControl& player, double limit) {
    QElapsedTimer clock;
    clock.start();
    qint64 firstPlaying = -1, lastPlaying = -1;
    while (clock.elapsed() < limit * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (player.PlayState() == MediaPlayerControl::Playing) {
            if (firstPlaying < 0) firstPlaying = clock.elapsed();
            lastPlaying = clock.elapsed();
        } else if (firstPlaying >= 0) {
            break;  // ended
        }
        QThread::msleep(20);
    }
    return firstPlaying < 0 ? 0.0 : (lastPlaying - firstPlaying) / 1000.0;
}

class RealSound : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariable("GH_REAL_SOUND") != QLatin1String("1"))
            GTEST_SKIP() << "runs under scripts/with-pulseaudio (the test sound.real)";
    }
};

TEST_F(RealSound, WavAndMp3PlayForTheirLength) {
    struct Case {
        const char* File;
        double Seconds;  // the length of a full decode
    };
    for (const Case& c : {Case{"tone-1500ms.wav", 1.5}, Case{"tone-3s.mp3", 3.03}}) {
        MediaPlayer player;
        player.SetFileName(TestData + "/" + c.File);  // starts it, as the control always did
        const double played = PlayingSeconds(player, c.Seconds + 5);
        EXPECT_GT(played, c.Seconds - 0.6) << c.File;
        EXPECT_LT(played, c.Seconds + 1.5) << c.File;
        EXPECT_NE(player.PlayState(), MediaPlayerControl::Playing) << c.File;
    }
}

TEST_F(RealSound, StopEndsPlayingAndAnEmptyNameReleasesTheFile) {
    MediaPlayer player;
    player.AutoStart = false;
    player.SetFileName(TestData + "/tone-3s.mp3");
    EXPECT_NE(player.PlayState(), MediaPlayerControl::Playing);
    player.Play();
    QElapsedTimer clock;
    clock.start();
    while (player.PlayState() != MediaPlayerControl::Playing && clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(player.PlayState(), MediaPlayerControl::Playing);
    player.Stop();
    EXPECT_NE(player.PlayState(), MediaPlayerControl::Playing);
    player.SetFileName(QString());
    EXPECT_NE(player.PlayState(), MediaPlayerControl::Playing);
}

TEST_F(RealSound, WaveSoundPlaysAndACallWithoutANameStopsIt) {
    WaveSound sound;
    sound.PlaySound(TestData + "/tone-1500ms.wav");
    QElapsedTimer clock;
    clock.start();
    while (!sound.IsPlaying() && clock.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(sound.IsPlaying());
    sound.PlaySound(QString());
    EXPECT_FALSE(sound.IsPlaying());
}

}  // namespace
