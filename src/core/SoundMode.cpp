/*
 * Maps a sound mode to its template header line; None leaves the switch early and gets the empty
 * view.
 */
#include "core/SoundMode.h"

namespace Brindlewick {

QLatin1StringView SoundModeKeyword(SoundMode mode) {
    switch (mode) {
    case SoundMode::Sync1:
        return QLatin1StringView("SOUNDSYNC=1");
    case SoundMode::Sync2:
        return QLatin1StringView("SOUNDSYNC=2");
    case SoundMode::Async:
        return QLatin1StringView("SOUNDASYNC");
    case SoundMode::None:
        break;
    }
    return {};
}

}  // namespace Brindlewick
