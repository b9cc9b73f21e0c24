#pragma once

#include "app/RunMode.h"

#include <QString>

// The entry procedure: records the screen's twips per pixel, seeds the random generator, removes
// an old trace log, loads the settings, fills the transition names, decides Stand-Alone Mode and
// dispatches on the switch of commandLine (the text after the program's own name).
// Needs a running QApplication.
RunOutcome Main(const QString& commandLine, const RunModeHandlers& handlers);

// Whether the program was started as a show that covers the screens itself ("/S", not inside a
// daemon's window: no -root or -window-id, no XSCREENSAVER_WINDOW), read from the arguments as
// given, with no library started yet (it runs before the toolkit's initialisers). Such a show
// covers the screens and takes the keyboard and pointer at once, before the application starts,
// which takes longer than the rest of the lock. Where in doubt it says no: the show then covers
// them a moment later, as the lock always has.
bool CoversBeforeTheApplication(int argc, const char* const* argv, const char* daemonWindow);
