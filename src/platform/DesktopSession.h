#pragma once

class QWidget;

// What the show asks of the desktop around it.
namespace DesktopSession {

// Tells the desktop whether a screen saver runs. Nothing here needs telling: it reports success.
int ScreenSaverRunning(bool running);

// Makes window cover the primary screen and stay above all others. Where a window manager runs it
// is asked for full screen; where none runs (a bare X server) the window bypasses it and takes the
// screen's geometry itself. Keyboard and pointer are then taken, so every key and click reaches it.
void ShowFullScreenOnTop(QWidget& window);

// True where a plain window given a screen's geometry covers that screen; where the compositor
// places windows itself (Wayland) it does not.
bool PlainWindowsCoverScreens();

// Gives the keyboard and pointer back, for a prompt that must have them, and takes them again.
void ReleaseInput(QWidget& window);
void TakeInput(QWidget& window);

}  // namespace DesktopSession
