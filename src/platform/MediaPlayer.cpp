#include "platform/MediaPlayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

#include "platform/Files.h"
#include "core/PlatformError.h"

#include <unistd.h>

namespace {

// The sound's file as the sound system will open it, tried first without waiting: a FIFO, or a
// file another program holds a lease on, would keep the show's thread waiting in the sound
// system's open (for ever, or the 45 s a lease takes to break). Such a sound reads as not there.
bool OpensAtOnce(const QString& path) {
    if (path.isEmpty()) return false;
    try {
        ::close(Files::OpenToRead(path));
        return true;
    } catch (const PlatformError&) {
        return false;
    }
}

}  // namespace

// The sound system is only opened for the first sound: a show without sounds never connects to
// it, leaves nothing behind and prints nothing when there is no sound server.
MediaPlayer::MediaPlayer() = default;

MediaPlayer::~MediaPlayer() {
    if (Player) Player->stop();
}

void MediaPlayer::Open() {
    if (Player) return;
    Player = std::make_unique<QMediaPlayer>();
    Output = std::make_unique<QAudioOutput>();
    Player->setAudioOutput(Output.get());
}

void MediaPlayer::SetFileName(const QString& path) {
    Name = path;
    if (Player) Player->stop();
    // A name that is no readable file releases the previous one and reads as not playing.
    if (!OpensAtOnce(path)) {
        if (Player) Player->setSource(QUrl());
        return;
    }
    Open();
    Player->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    if (AutoStart) Player->play();
}

void MediaPlayer::Play() {
    if (!Player || Player->source().isEmpty()) return;
    Player->play();
}

void MediaPlayer::Stop() {
    if (Player) Player->stop();
}

int MediaPlayer::PlayState() const {
    if (!Player || Player->source().isEmpty() || Player->error() != QMediaPlayer::NoError) return Closed;
    switch (Player->playbackState()) {
    case QMediaPlayer::PlayingState:
        // A file that turns out to be no sound at all stops on its own; until then it plays.
        return Player->mediaStatus() == QMediaPlayer::InvalidMedia ? Closed : Playing;
    case QMediaPlayer::PausedState: return Paused;
    default: return Stopped;
    }
}

struct WaveSound::Effect {
    QSoundEffect Sound;
};

WaveSound::WaveSound() = default;
WaveSound::~WaveSound() = default;

void WaveSound::PlaySound(const QString& path) {
    if (Sound) Sound->Sound.stop();
    if (!OpensAtOnce(path)) return;
    if (!Sound) Sound = std::make_unique<Effect>();
    Sound->Sound.setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    Sound->Sound.play();
}

bool WaveSound::IsPlaying() const { return Sound && Sound->Sound.isPlaying(); }
