#pragma once

// How a show's sounds are played. In memory it is this type everywhere; a number only in a show
// file's directory, a keyword only on a template's header line.

#include <QLatin1StringView>
#include <QtGlobal>

namespace Brindlewick {

enum class SoundMode : qint16 {
    None = 0,   // no header seen: no sounds
    Sync1 = 1,  // "SOUNDSYNC=1": each slide starts its own sound and does not wait for it
    Sync2 = 2,  // "SOUNDSYNC=2": the next slide waits until the slide's sound has ended
    Async = 3,  // "SOUNDASYNC": the sounds form a list of their own, played one after another
};

// The number a show file's directory stores.
constexpr qint16 SoundModeNumber(SoundMode mode) { return qint16(mode); }

// The mode of a stored number; a number that names no mode plays no sounds, as the show always did.
constexpr SoundMode SoundModeOfNumber(qint32 number) {
    return number >= 1 && number <= 3 ? SoundMode(number) : SoundMode::None;
}

// The header line that selects mode in a template; "" for None, which has none.
QLatin1StringView SoundModeKeyword(SoundMode mode);

}  // namespace Brindlewick
