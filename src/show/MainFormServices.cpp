#include "show/MainForm.h"

#include "platform/Process.h"

#include <QDate>
#include <QTime>

#include <cstdio>

// What the show takes from the running desktop: the real players, the user's password, the clock,
// the end of the process.
MainForm::Services MainForm::DefaultServices() {
    Services services;
    services.Player = std::make_unique<MediaPlayer>();
    services.Wave = std::make_unique<WaveSound>();
    // The password prompt, which answers later, from the event loop.
    services.VerifyPassword = &PasswordCheck::AskScreenSavePwd;
    services.SecondsSinceMidnight = [] { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; };
    services.EndProgram = [] { EndProcessNow(0); };
    services.Today = [] { return QDate::currentDate(); };
    services.CannotLock = [](const QString& withheld) {
        const QString what = withheld.isEmpty() ? QStringLiteral("the keyboard") : withheld;
        const bool both = what.contains(QLatin1String(" and "));
        std::fprintf(stderr, "glimmerhaven: cannot take %s; another program holds %s\n", qPrintable(what),
                     both ? "them" : "it");
        EndProcessNow(1);
    };
    return services;
}
