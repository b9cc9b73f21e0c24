#pragma once

#include "app/RunMode.h"

#include <QString>

// The entry procedure: records the screen's twips per pixel, seeds the random generator, removes
// an old trace log, loads the settings, fills the transition names, decides Stand-Alone Mode and
// dispatches on the switch of commandLine (the text after the program's own name).
// Needs a running QApplication.
RunOutcome Main(const QString& commandLine, const RunModeHandlers& handlers);
