#include "platform/MediaPlayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

MediaPlayer::MediaPlayer() : Player(std::make_unique<QMediaPlayer>()), Output(std::make_unique<QAudioOutput>()) {
    Player->setAudioOutput(Output.get());
}

MediaPlayer::~MediaPlayer() {
    Player->stop();
}

void MediaPlayer::SetFileName(const QString& path) {
    Name = path;
    Player->stop();
    // A name that is no readable file releases the previous one and reads as not playing.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        Player->setSource(QUrl());
        return;
    }
    Player->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    if (AutoStart) Player->play();
}

void MediaPlayer::Play() {
    if (Player->source().isEmpty()) return;
    Player->play();
}

void MediaPlayer::Stop() { Player->stop(); }

int MediaPlayer::PlayState() const {
    if (Player->source().isEmpty() || Player->error() != QMediaPlayer::NoError) return Closed;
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

WaveSound::WaveSound() : Sound(std::make_unique<Effect>()) {}
WaveSound::~WaveSound() = default;

void WaveSound::PlaySound(const QString& path) {
    Sound->Sound.stop();
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    Sound->Sound.setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    Sound->Sound.play();
}

bool WaveSound::IsPlaying() const { return Sound->Sound.isPlaying(); }
