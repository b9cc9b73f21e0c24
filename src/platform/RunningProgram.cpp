#include "platform/RunningProgram.h"

#include <QCoreApplication>

namespace RunningProgram {

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

QString RunningFile() { return QCoreApplication::applicationFilePath(); }

}  // namespace RunningProgram
