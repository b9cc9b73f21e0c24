#include "platform/Process.h"
#include "app/Main.h"
#include "core/Brindlewick.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
    // The switch is taken from the command line as given, before Qt consumes any of its own options.
    QStringList words;
    for (int i = 1; i < argc; ++i) words.append(QString::fromLocal8Bit(argv[i]));
    const QString commandLine = words.join(QLatin1Char(' '));

    PrepareForLongRun();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(Brindlewick::AppTitle));
    QApplication::setOrganizationName(QLatin1String(Brindlewick::AppTitle));

    const RunOutcome outcome = Main(commandLine, DefaultRunModeHandlers());
    if (!outcome.RunEventLoop) return outcome.ExitCode;
    return QApplication::exec();
}
