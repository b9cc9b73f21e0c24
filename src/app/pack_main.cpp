#include "app/PackTool.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    QTextStream out(stdout), err(stderr);
    // The show program installed beside the tool is the one a show file is a copy of.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("glimmerhaven"));
    return PackToolMain(arguments, program, out, err);
}
