#pragma once

#include <QString>

#include <memory>

class QObject;

// The media player control the show and the sound player drive. Only what they rely on:
// a file name (setting one opens it and, with AutoStart on, starts it), play, stop, the play state
// and visibility. A player that cannot open or play its file reads as not playing.
class MediaPlayerControl {
public:
    // Play states as the product reads them.
    static constexpr int Stopped = 0;
    static constexpr int Paused = 1;
    static constexpr int Playing = 2;
    static constexpr int Closed = 6;

    virtual ~MediaPlayerControl() = default;

    virtual void SetFileName(const QString& path) = 0;
    virtual QString FileName() const = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual int PlayState() const = 0;

    // Setting a file name starts it at once (on by default, as the control always did).
    bool AutoStart = true;
    // The two boolean options the product sets without relying on a visible effect.
    bool ShowControls = false;
    bool AutoRewind = false;
    bool Visible = true;
};

// The real player, over Qt Multimedia (loaded with the first sound).
class MediaPlayer : public MediaPlayerControl {
public:
    MediaPlayer();
    ~MediaPlayer() override;

    void SetFileName(const QString& path) override;
    QString FileName() const override { return Name; }
    void Play() override;
    void Stop() override;
    int PlayState() const override;

private:
    bool Open();  // false where the sound system cannot be had
    QString Name;
    bool HasSource = false;  // the player holds a file
    // Qt's QMediaPlayer and QAudioOutput, held as the QObjects they are (their own types' information
    // is in the library loaded with the first sound).
    std::unique_ptr<QObject> Player;
    std::unique_ptr<QObject> Output;
};

// The one-call wave sound: PlaySound starts a sound and returns at once, replacing one that
// still plays; a call without a name stops it. The sound system is opened with the first sound.
class WaveSound {
public:
    WaveSound();
    virtual ~WaveSound();
    virtual void PlaySound(const QString& path);
    virtual bool IsPlaying() const;

private:
    struct Effect;
    std::unique_ptr<Effect> Sound;
};
