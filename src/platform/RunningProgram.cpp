#include "platform/RunningProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace RunningProgram {

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

QString RunningFile() { return QCoreApplication::applicationFilePath(); }

QString HelpFile() {
    const QString beside = QDir::cleanPath(ProgramFolder() + QStringLiteral("/" GH_HELP_BESIDE_PROGRAM));
    return QFileInfo::exists(beside) ? beside : QStringLiteral(GH_HELP_FILE);
}

}  // namespace RunningProgram
