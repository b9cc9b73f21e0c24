#include "platform/ShowPreview.h"

#include "core/PlatformError.h"
#include "platform/RunningProgram.h"

#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>

ShowPreview::ShowPreview() {
    if (!Folder.isValid()) throw PlatformError(QStringLiteral("No folder for the preview: ") + Folder.errorString());
}

int ShowPreview::Run() {
    QProcess show;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The show's settings store lies under its configuration folder.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Folder.path());
    show.setProcessEnvironment(environment);
    show.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop waiting;
    QObject::connect(&show, &QProcess::finished, &waiting, &QEventLoop::quit);
    QObject::connect(&show, &QProcess::errorOccurred, &waiting, [&waiting](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) waiting.quit();
    });
    // The running file: a show file previews its own pictures.
    show.start(RunningProgram::RunningFile(), {QStringLiteral("/S")});
    if (!show.waitForStarted(10000))
        throw PlatformError(QStringLiteral("The show could not be started: ") + show.errorString());
    if (show.state() != QProcess::NotRunning) waiting.exec();
    return show.exitCode();
}
