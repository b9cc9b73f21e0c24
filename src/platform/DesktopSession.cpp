#include "platform/DesktopSession.h"

namespace DesktopSession {

int ScreenSaverRunning(bool running) {
    static_cast<void>(running);
    return 1;
}

}  // namespace DesktopSession
