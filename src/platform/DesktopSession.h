#pragma once

// What the show asks of the desktop around it.
namespace DesktopSession {

// Tells the desktop whether a screen saver runs. Nothing here needs telling: it reports success.
int ScreenSaverRunning(bool running);

}  // namespace DesktopSession
