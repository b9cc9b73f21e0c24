#include "platform/Browser.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace Browser {

namespace {

// xdg-open's last line on its error output: its own reason ("no method available for opening").
QString LastErrorLine(QProcess& process) {
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardError()).trimmed().split(QLatin1Char('\n'));
    return lines.isEmpty() ? QString() : lines.back().trimmed();
}

void Open(const QUrl& url, const QString& what, const Failure& failed) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url)) failed(QStringLiteral("No browser could be started for %1.").arg(what));
        return;
    }
    // The address is one argument of the program itself: no shell reads it. The process is left to
    // run as long as the browser it started keeps it; ending the settings does not end the browser.
    auto* process = new QProcess();
    process->setProgram(opener);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, what, failed](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0) {
            const QString reason = LastErrorLine(*process);
            failed(QStringLiteral("No browser could show %1%2.").arg(what, reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')')));
        }
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, what, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        failed(QStringLiteral("No browser could be started for %1 (%2).").arg(what, process->errorString()));
        process->deleteLater();
    });
    process->start();
}

}  // namespace

void OpenAddress(const QString& address, Failure failed) { Open(QUrl(address), address, failed); }

void ShowHelpFile(const QString& path, Failure failed) {
    if (!QFileInfo(path).isFile()) {
        failed(QStringLiteral("The help file was not found: ") + path);
        return;
    }
    Open(QUrl::fromLocalFile(path), QStringLiteral("the help page"), failed);
}

}  // namespace Browser
