#pragma once

#include <QString>

#include <functional>

// Choosing the run mode: the switch on the command line, the window number after it, the
// single-instance test and the stand-alone test.

// The first two characters of the command line in upper case; an empty command line gives "/C".
QString SwitchOf(const QString& commandLine);

// Everything after the first two characters, read as a number the lenient way; no number gives 0.
quint32 WindowHandleOf(const QString& commandLine);

// "--lock" among the words after the switch: the show locks the session and asks the password
// before it ends, whatever the user's password switch says (as a locker daemon starts it).
bool LockRequestedBy(const QString& commandLine);

// True (-1) when no top-level window has exactly this caption, false (0) when one has.
qint16 CheckUnique(const QString& caption);

// True (-1) when the running file ends with the stand-alone marker.
qint16 DetermineRunMode();

// The stand-alone test on a given file: its last 14 bytes, read as a text field, are exactly
// "Glimmerhaven". Any failure (missing file, fewer than 14 bytes, a read error) is false.
qint16 IsStandAloneFile(const QString& path);

// A show inside another program's window, as screen-saver daemons such as XScreenSaver ask for it:
// with their options "-root" or "-window-id ID" ("--" forms too; ID in hex "0x…" or decimal), or
// with XSCREENSAVER_WINDOW in the environment when no switch of the product's own (/C, /P, /A)
// asks for something else. The window named by -window-id comes first, then the environment's,
// then the root window.
struct HostRequest {
    bool Hosted = false;
    bool Root = false;     // no window named: the root window
    quint32 Window = 0;
};
HostRequest HostRequestOf(const QString& commandLine, const QString& environmentWindow);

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
    RunModeHandler Hosted;    // a daemon's window: MainForm inside it, ParentHwnd already set (0: the root)
};

// The handlers of this build.
RunModeHandlers DefaultRunModeHandlers();
