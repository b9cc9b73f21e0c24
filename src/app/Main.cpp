#include "app/Main.h"

#include "platform/Files.h"
#include "platform/PasswordChange.h"
#include "core/PlatformError.h"
#include "platform/RunningProgram.h"
#include "platform/Screen.h"
#include "core/ProgramState.h"
#include "core/NumberConventions.h"
#include "config/Settings.h"
#include "core/SharedRoutines.h"
#include "core/Twips.h"

#include <QDateTime>

#include <cstring>

namespace {

// An old trace log from an earlier version is removed at every start; its absence, or a
// failure to remove it, is no error.
void RemoveOldLog() {
    const QString log = AddBackslash(RunningProgram::ProgramFolder()) + QLatin1String(Brindlewick::LogFileName);
    try {
        if (Files::FileExists(log)) Files::DeleteFile(log);
    } catch (const PlatformError&) {
    }
}

RunOutcome Run(const RunModeHandler& handler) { return handler ? handler() : RunOutcome{}; }

}  // namespace

RunOutcome Main(const QString& commandLine, const RunModeHandlers& handlers) {
    using namespace Brindlewick;
    const TwipScale screen = TwipScale::Whole(Screen::TwipsPerPixelX(), Screen::TwipsPerPixelY());
    Startup.TwipsPerPixelX = qint16(screen.X);
    Startup.TwipsPerPixelY = qint16(screen.Y);
    Seed(quint64(QDateTime::currentMSecsSinceEpoch()));
    RemoveOldLog();
    Trace(QStringLiteral("S: Main"));
    LoadSettings(Settings);
    FillDissolveNames(Dissolve);
    Startup.StandAloneMode = DetermineRunMode();
    Startup.CommandLine = commandLine;
    Startup.HelpFile = RunningProgram::HelpFile();
    Startup.LockRequested = LockRequestedBy(commandLine);

    // A daemon's window to show in comes before the switches: the daemon's options are none of them.
    const HostRequest host = HostRequestOf(commandLine, qEnvironmentVariable("XSCREENSAVER_WINDOW"));
    if (host.Hosted) {
        Startup.ParentHwnd = host.Window;
        return Run(handlers.Hosted);
    }

    const QString selector = SwitchOf(commandLine);
    RunOutcome outcome;
    if (selector == QLatin1String("/C")) {
        outcome = Run(handlers.Settings);
    } else if (selector == QLatin1String("/S")) {
        // A show is already running: this one ends at once, silently.
        if (!CheckUnique(QLatin1String(ShowWindowCaption))) return RunOutcome{};
        outcome = Run(handlers.Show);
    } else if (selector == QLatin1String("/P")) {
        Startup.ParentHwnd = WindowHandleOf(commandLine);
        outcome = Run(handlers.Preview);
    } else if (selector == QLatin1String("/A")) {
        Startup.ParentHwnd = WindowHandleOf(commandLine);
        Startup.ApiResult = PasswordChange::PwdChangePassword(QStringLiteral("SCRSAVE"), Startup.ParentHwnd, 0, 0);
    }
    Trace(QStringLiteral("E: Main"));
    return outcome;
}

bool CoversBeforeTheApplication(int argc, const char* const* argv, const char* daemonWindow) {
    // The switch is the command line's first two characters: the first argument's.
    if (argc < 2 || argv[1][0] != '/' || (argv[1][1] != 'S' && argv[1][1] != 's')) return false;
    if (daemonWindow && *daemonWindow) return false;
    // Any word that names a daemon's window, even inside an argument.
    for (int i = 1; i < argc; ++i)
        if (std::strstr(argv[i], "-root") || std::strstr(argv[i], "-window-id")) return false;
    return true;
}
