#include "platform/MediaPlayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

#include "platform/Files.h"
#include "core/PlatformError.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <type_traits>

namespace {

// Qt Multimedia, with PulseAudio, libsndfile and its codecs and Qt Network behind it (22 libraries,
// a quarter of the program's symbol relocations), is loaded when the first sound plays: linked into
// the program, it loaded before the lock could cover the screen. The classes are Qt's own, made and
// driven through the handful of their functions a sound needs, found by their C++ names, and held
// as the QObjects they are (a pointer to one is what each of those functions takes as its object),
// so nothing of the program names a type the library defines; they are deleted through QObject's
// virtual destructor. The package depends on libqt6multimedia6, so it is always
// installed; where it is missing anyway, sounds read as not playing, and the first says why.
constexpr const char* MultimediaLibraryName = "libQt6Multimedia.so.6";

struct Multimedia {
    void (*NewPlayer)(void* memory, QObject* parent) = nullptr;
    void (*NewOutput)(void* memory, QObject* parent) = nullptr;
    void (*NewEffect)(void* memory, QObject* parent) = nullptr;
    void (*SetAudioOutput)(QObject* player, QObject* output) = nullptr;
    void (*SetPlayerSource)(QObject* player, const QUrl&) = nullptr;
    void (*PlayerPlay)(QObject* player) = nullptr;
    void (*PlayerStop)(QObject* player) = nullptr;
    QMediaPlayer::Error (*PlayerError)(const QObject* player) = nullptr;
    QMediaPlayer::PlaybackState (*PlaybackState)(const QObject* player) = nullptr;
    QMediaPlayer::MediaStatus (*MediaStatus)(const QObject* player) = nullptr;
    void (*SetEffectSource)(QObject* effect, const QUrl&) = nullptr;
    void (*EffectPlay)(QObject* effect) = nullptr;
    void (*EffectStop)(QObject* effect) = nullptr;
    bool (*EffectIsPlaying)(const QObject* effect) = nullptr;
    bool Loaded = false;
};

template <typename Call>
void Find(void* library, const char* symbol, Call& call, QString& missing) {
    call = reinterpret_cast<Call>(dlsym(library, symbol));
    if (!call && missing.isEmpty()) missing = QStringLiteral("%1 has no %2").arg(QLatin1String(MultimediaLibraryName), QLatin1String(symbol));
}

Multimedia OpenMultimedia() {
    Multimedia media;
    QString missing;
    // Never closed: Qt keeps the media back end it loads, and its objects, for the whole program.
    void* library = dlopen(MultimediaLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        missing = QString::fromLocal8Bit(why ? why : MultimediaLibraryName);
    } else {
        Find(library, "_ZN12QMediaPlayerC1EP7QObject", media.NewPlayer, missing);
        Find(library, "_ZN12QAudioOutputC1EP7QObject", media.NewOutput, missing);
        Find(library, "_ZN12QSoundEffectC1EP7QObject", media.NewEffect, missing);
        Find(library, "_ZN12QMediaPlayer14setAudioOutputEP12QAudioOutput", media.SetAudioOutput, missing);
        Find(library, "_ZN12QMediaPlayer9setSourceERK4QUrl", media.SetPlayerSource, missing);
        Find(library, "_ZN12QMediaPlayer4playEv", media.PlayerPlay, missing);
        Find(library, "_ZN12QMediaPlayer4stopEv", media.PlayerStop, missing);
        Find(library, "_ZNK12QMediaPlayer5errorEv", media.PlayerError, missing);
        Find(library, "_ZNK12QMediaPlayer13playbackStateEv", media.PlaybackState, missing);
        Find(library, "_ZNK12QMediaPlayer11mediaStatusEv", media.MediaStatus, missing);
        Find(library, "_ZN12QSoundEffect9setSourceERK4QUrl", media.SetEffectSource, missing);
        Find(library, "_ZN12QSoundEffect4playEv", media.EffectPlay, missing);
        Find(library, "_ZN12QSoundEffect4stopEv", media.EffectStop, missing);
        Find(library, "_ZNK12QSoundEffect9isPlayingEv", media.EffectIsPlaying, missing);
    }
    media.Loaded = missing.isEmpty();
    if (!media.Loaded)
        std::fprintf(stderr, "glimmerhaven: sounds need Qt Multimedia (libqt6multimedia6), and play none: %s\n",
                     missing.toLocal8Bit().constData());
    return media;
}

// Loaded once for the whole program by whichever sound comes first; the others wait for it.
const Multimedia& Media() {
    static const Multimedia media = OpenMultimedia();
    return media;
}

// One of Qt's sound objects, made in memory of its own size by its constructor in the library.
// Each derives from QObject alone, which it begins with.
template <typename Object>
std::unique_ptr<QObject> Make(void (*constructor)(void*, QObject*)) {
    static_assert(std::is_base_of_v<QObject, Object>);
    void* memory = ::operator new(sizeof(Object));
    constructor(memory, nullptr);
    return std::unique_ptr<QObject>(reinterpret_cast<QObject*>(memory));
}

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
    if (Player) Media().PlayerStop(Player.get());
    // The player lets go of its output before the output goes.
    Player.reset();
}

bool MediaPlayer::Open() {
    if (Player) return true;
    const Multimedia& media = Media();
    if (!media.Loaded) return false;
    Player = Make<QMediaPlayer>(media.NewPlayer);
    Output = Make<QAudioOutput>(media.NewOutput);
    media.SetAudioOutput(Player.get(), Output.get());
    return true;
}

void MediaPlayer::SetFileName(const QString& path) {
    Name = path;
    if (Player) Media().PlayerStop(Player.get());
    // A name that is no readable file releases the previous one and reads as not playing.
    if (!OpensAtOnce(path)) {
        if (Player) Media().SetPlayerSource(Player.get(), QUrl());
        HasSource = false;
        return;
    }
    if (!Open()) return;
    Media().SetPlayerSource(Player.get(), QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    HasSource = true;
    if (AutoStart) Media().PlayerPlay(Player.get());
}

void MediaPlayer::Play() {
    if (!Player || !HasSource) return;
    Media().PlayerPlay(Player.get());
}

void MediaPlayer::Stop() {
    if (Player) Media().PlayerStop(Player.get());
}

int MediaPlayer::PlayState() const {
    if (!Player || !HasSource) return Closed;
    const Multimedia& media = Media();
    if (media.PlayerError(Player.get()) != QMediaPlayer::NoError) return Closed;
    switch (media.PlaybackState(Player.get())) {
    case QMediaPlayer::PlayingState:
        // A file that turns out to be no sound at all stops on its own; until then it plays.
        return media.MediaStatus(Player.get()) == QMediaPlayer::InvalidMedia ? Closed : Playing;
    case QMediaPlayer::PausedState: return Paused;
    default: return Stopped;
    }
}

struct WaveSound::Effect {
    std::unique_ptr<QObject> Sound;  // Qt's QSoundEffect
};

WaveSound::WaveSound() = default;
WaveSound::~WaveSound() = default;

void WaveSound::PlaySound(const QString& path) {
    if (Sound) Media().EffectStop(Sound->Sound.get());
    if (!OpensAtOnce(path)) return;
    const Multimedia& media = Media();
    if (!media.Loaded) return;
    if (!Sound) Sound = std::make_unique<Effect>(Effect{Make<QSoundEffect>(media.NewEffect)});
    media.SetEffectSource(Sound->Sound.get(), QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    media.EffectPlay(Sound->Sound.get());
}

bool WaveSound::IsPlaying() const { return Sound && Media().EffectIsPlaying(Sound->Sound.get()); }
