#pragma once

#include <QString>

// Which kind of display the program runs on, as Qt's platform plugin shows it: X11 when Qt talks
// to an X server, Wayland when it talks to a Wayland compositor. What only one of them can do
// (foreign host windows, grabs, a search of other programs' windows, the session lock) asks here;
// how the show takes the screen is chosen from it once, by ScreenBackend.
namespace DisplayPlatform {

enum class Kind { X11, Wayland, Other };

Kind Current();

// Why a show or preview inside another program's window cannot run here; "" where it can.
QString HostWindowsMissing();

// The name of the display the show covers (the X display, or the Wayland socket), so that one show
// runs per user and display; "" when there is none.
QString DisplayName();

// The same for every program on the display this process shows on, whatever the platform: the
// window system and its display ("offscreen" and the like for Qt's other platforms).
QString DisplayKey();

}  // namespace DisplayPlatform
