#include "platform/TempFolder.h"

#include "platform/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace TempFolder {

namespace {

// A folder is safe when it is no link, belongs to the user and is closed to everyone else.
bool Safe(const QByteArray& path) {
    struct stat info {};
    if (lstat(path.constData(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

}  // namespace

QString PrivateFolder() {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString name = QStringLiteral("glimmerhaven");
    if (base.isEmpty() || !QDir(base).exists()) {
        base = QDir::tempPath();
        name = QStringLiteral("glimmerhaven-%1").arg(geteuid());
    }
    const QString folder = base + QLatin1Char('/') + name;
    const QByteArray path = QFile::encodeName(folder);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        throw PlatformError(QStringLiteral("Cannot create %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    if (!Safe(path)) throw PlatformError(QStringLiteral("Temporary folder is not private: %1").arg(folder));
    return folder;
}

}  // namespace TempFolder
