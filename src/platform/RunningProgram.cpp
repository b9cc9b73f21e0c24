#include "platform/RunningProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace RunningProgram {

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

QString RunningFile() { return QCoreApplication::applicationFilePath(); }

QString HelpFile() {
    // Beside the program in the tree it was installed into, else where the build put it; a program
    // run from its build folder, or installed without its page, has none.
    for (const QString& page : {QDir::cleanPath(ProgramFolder() + QStringLiteral("/" GH_HELP_BESIDE_PROGRAM)),
                                QStringLiteral(GH_HELP_FILE)}) {
        if (QFileInfo(page).isFile()) return page;
    }
    return {};
}

}  // namespace RunningProgram
