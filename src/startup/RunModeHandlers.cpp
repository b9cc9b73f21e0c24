#include "startup/RunMode.h"

#include "config/frmConfig.h"
#include "platform/ForeignWindow.h"
#include "platform/Process.h"
#include "platform/ScreenFit.h"
#include "platform/TerminationSignal.h"
#include "show/MainForm.h"
#include "startup/Brindlewick.h"
#include "startup/ControlForm.h"

#include <QCoreApplication>

#include <cstdio>

RunModeHandlers DefaultRunModeHandlers() {
    RunModeHandlers handlers;
    handlers.Settings = [] {
        // Every window of the settings process fits its screen, whatever the scale.
        qApp->installEventFilter(new ScreenFit(qApp));
        // The only window of the process: closing it, however, ends the process.
        auto* settings = new frmConfig();
        QObject::connect(settings, &QDialog::finished, qApp, [] { QCoreApplication::exit(0); });
        settings->Form_Load();
        settings->show();
        return RunOutcome{true, 0};
    };
    handlers.Show = [] {
        // The show window lives until the process ends: its unload handler ends it.
        auto* show = new MainForm();
        show->Form_Load();
        return RunOutcome{true, 0};
    };
    handlers.Hosted = [] {
        // The same show inside the daemon's window; the daemon ends it with SIGTERM.
        const quint32 host =
            Brindlewick::Startup.ParentHwnd ? Brindlewick::Startup.ParentHwnd : ForeignWindow::RootWindow();
        if (!ForeignWindow::Exists(host)) {
            std::fprintf(stderr, "glimmerhaven: there is no window 0x%x to show in\n", unsigned(host));
            return RunOutcome{false, 1};
        }
        auto* show = new MainForm();
        show->Hosted = true;
        show->HostWindow = host;
        TerminationSignal::OnTerminate([show] { show->EndHosted(); });
        show->Form_Load();
        return RunOutcome{true, 0};
    };
    handlers.Preview = [] {
        // Loaded, never shown: its surfaces go into the host window; unloading ends the process.
        auto* preview = new ControlForm([] { EndProcessNow(0); });
        preview->Form_Load();
        return RunOutcome{true, 0};
    };
    return handlers;
}
