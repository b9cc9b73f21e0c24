#pragma once

#include <QString>

#include <functional>

// Choosing the run mode: the switch on the command line, the window number after it, the
// single-instance test and the stand-alone test.

// The first two characters of the command line in upper case; an empty command line gives "/C".
QString SwitchOf(const QString& commandLine);

// Everything after the first two characters, read as a number the lenient way; no number gives 0.
quint32 WindowHandleOf(const QString& commandLine);

// True (-1) when no top-level window has exactly this caption, false (0) when one has.
qint16 CheckUnique(const QString& caption);

// True (-1) when the running file ends with the stand-alone marker.
qint16 DetermineRunMode();

// The stand-alone test on a given file: its last 14 bytes, read as a text field, are exactly
// "Glimmerhaven". Any failure (missing file, fewer than 14 bytes, a read error) is false.
qint16 IsStandAloneFile(const QString& path);

// What a run mode leaves behind: either the process ends now with ExitCode, or the window the
// mode opened keeps it alive in the event loop until the window unloads.
struct RunOutcome {
    bool RunEventLoop = false;
    int ExitCode = 0;
};

using RunModeHandler = std::function<RunOutcome()>;

// The run modes that open a window; each window's code plugs its handler in here.
struct RunModeHandlers {
    RunModeHandler Settings;  // "/C" and the empty command line: frmConfig
    RunModeHandler Show;      // "/S": MainForm
    RunModeHandler Preview;   // "/P": ControlForm, ParentHwnd already set
};

// The handlers of this build.
RunModeHandlers DefaultRunModeHandlers();
