#include "app/RunMode.h"

#include "app/WindowContexts.h"
#include "config/frmConfig.h"
#include "platform/DisplayPlatform.h"
#include "platform/ForeignWindow.h"
#include "platform/InstanceLock.h"
#include "core/PlatformError.h"
#include "platform/Process.h"
#include "platform/ScreenFit.h"
#include "platform/ScreenBackend.h"
#include "platform/TempFolder.h"
#include "platform/TerminationSignal.h"
#include "show/HostedScreen.h"
#include "show/MainForm.h"
#include "show/PasswordSwitch.h"
#include "core/ProgramState.h"
#include "app/ControlForm.h"
#include "core/NumberConventions.h"
#include "core/SharedRoutines.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// A signal ends a show as the daemon's SIGTERM does, and a lost display still takes the show's
// temporary files with it.
void EndWithTheShow(MainForm& show) {
    TerminationSignal::OnTerminate([&show] { show.EndWithoutInput(); });
    TerminationSignal::OnDisplayLost([] { TempFolder::RemoveShowFiles(); });
}

// The preview and the hosted show live inside another program's window; some displays have none.
bool HostWindowsMissing() {
    const QString reason = DisplayPlatform::HostWindowsMissing();
    if (reason.isEmpty()) return false;
    std::fprintf(stderr, "glimmerhaven: %s\n", reason.toLocal8Bit().constData());
    return true;
}

// The show must lock where it is started to lock or where it will ask the password to end.
bool ShowLocks() {
    if (Brindlewick::Startup.LockRequested) return true;
    GetPlatformId(Brindlewick::Startup);
    return PasswordSwitch(Brindlewick::Startup) != 0 && Brindlewick::Startup.PlatformId != 2;
}

// The show works from the program's one set of tables and settings, read once at start.
ShowContext RunningShow() {
    using namespace Brindlewick;
    GetPlatformId(Startup);  // the show asks for the password itself on this platform family
    return ShowContext{Settings, Dissolve, Slides, Positions, Startup, [] { return Rnd(); }};
}

// The show with the screen back end chosen for this desktop and what is wanted of it. A show that
// should lock where only the compositor can lock, and cannot, says so and shows nothing, so that the
// daemon that started it knows. The show window lives until the process ends: its unload handler
// ends it.
RunOutcome StartShow(const ScreenBackend::Wanted& wanted) {
    MainForm::Services services = MainForm::DefaultServices();
    try {
        services.Screen = ScreenBackend::ForThisDesktop(wanted);
    } catch (const PlatformError& error) {
        std::fprintf(stderr, "glimmerhaven: cannot lock the session: %s\n", error.what());
        return RunOutcome{false, 1};
    }
    auto* show = new MainForm(RunningShow(), std::move(services));
    EndWithTheShow(*show);
    show->Form_Load();
    return RunOutcome{true, 0};
}

}  // namespace

RunModeHandlers DefaultRunModeHandlers() {
    RunModeHandlers handlers;
    handlers.Settings = [] {
        // Every window of the settings process fits its screen, whatever the scale.
        qApp->installEventFilter(new ScreenFit(qApp));
        // The only window of the process: closing it, however, ends the process.
        auto* settings = new frmConfig(ProgramConfigContext());
        TerminationSignal::OnTerminate([] { QCoreApplication::exit(0); });
        QObject::connect(settings, &QDialog::finished, qApp, [] { QCoreApplication::exit(0); });
        settings->Form_Load();
        settings->show();
        return RunOutcome{true, 0};
    };
    handlers.Show = [] {
        // Two shows started together both find no show window yet: the lock, taken before the
        // window exists, lets exactly one of them run; the other ends at once, silently.
        if (!InstanceLock::TryAcquire(InstanceLock::CurrentDisplayKey())) return RunOutcome{false, 0};
        ScreenBackend::Wanted wanted;
        wanted.Locks = ShowLocks();
        return StartShow(wanted);
    };
    handlers.Hosted = [] {
        // The same show inside the daemon's window; the daemon ends it with SIGTERM.
        if (HostWindowsMissing()) return RunOutcome{false, 2};
        const quint32 host =
            Brindlewick::Startup.ParentHwnd ? Brindlewick::Startup.ParentHwnd : ForeignWindow::RootWindow();
        if (!ForeignWindow::Exists(host)) {
            std::fprintf(stderr, "glimmerhaven: there is no window 0x%x to show in\n", unsigned(host));
            return RunOutcome{false, 1};
        }
        ScreenBackend::Wanted wanted;
        wanted.HostWindow = [host] { return HostedScreen::In(host); };
        return StartShow(wanted);
    };
    handlers.Preview = [] {
        // Loaded, never shown: its surfaces go into the host window; unloading ends the process.
        if (HostWindowsMissing()) return RunOutcome{false, 2};
        auto* preview = new ControlForm([] { EndProcessNow(0); });
        TerminationSignal::OnTerminate([] { QCoreApplication::exit(0); });
        preview->Form_Load();
        return RunOutcome{true, 0};
    };
    return handlers;
}
