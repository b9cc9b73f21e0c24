#include "platform/ShowPreview.h"

#include "core/PlatformError.h"
#include "platform/RunningProgram.h"

#include <QProcess>
#include <QProcessEnvironment>

ShowPreview::ShowPreview() : Program(RunningProgram::RunningFile()) {
    if (!Folder.isValid()) throw PlatformError(QStringLiteral("No folder for the preview: ") + Folder.errorString());
}

ShowPreview::~ShowPreview() {
    if (!Show) return;
    // Whoever asked for the preview is going: its show goes too, and tells nobody.
    Show->disconnect();
    if (Show->state() != QProcess::NotRunning) {
        Show->kill();
        Show->waitForFinished(1000);
    }
}

void ShowPreview::Start(Ended ended) {
    if (Show) Show->disconnect();
    Show = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The show's settings store lies under its configuration folder.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Folder.path());
    Show->setProcessEnvironment(environment);
    Show->setProcessChannelMode(QProcess::ForwardedChannels);
    QProcess* show = Show.get();
    // The caller learns of the end from the event loop, never inside Start: the window that asked
    // has finished its own handling by then.
    QObject::connect(show, &QProcess::finished, show, [ended] { ended(QString()); }, Qt::QueuedConnection);
    QObject::connect(show, &QProcess::errorOccurred, show, [show, ended](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) ended(QStringLiteral("The show could not be started: ") + show->errorString());
    }, Qt::QueuedConnection);
    show->start(Program, Arguments);
}
