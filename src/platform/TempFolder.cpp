#include "platform/TempFolder.h"

#include "core/Brindlewick.h"
#include "core/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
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

QString Reason(const QByteArray& path) {
    struct stat info {};
    if (lstat(path.constData(), &info) != 0) return QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(info.st_mode)) return QStringLiteral("it is not a folder");
    if (info.st_uid != geteuid()) return QStringLiteral("it belongs to another user");
    return QStringLiteral("others can enter it");
}

// The folder of a random name, made once per process when the usual one cannot be used.
QString& Fallback() {
    static QString folder;
    return folder;
}

// Where the show's files lie, kept for a clean-up while the process ends, when nothing may be
// created any more.
char ShowFolder[4096] = {};

}  // namespace

QString PrivateFolder() {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString name = QStringLiteral("glimmerhaven");
    const bool runtime = !base.isEmpty() && QDir(base).exists();
    if (!runtime) {
        base = QDir::tempPath();
        name = QStringLiteral("glimmerhaven-%1").arg(geteuid());
    }
    QString folder = base + QLatin1Char('/') + name;
    QByteArray path = QFile::encodeName(folder);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        throw PlatformError(QStringLiteral("Cannot create %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    if (!Safe(path)) {
        // In the shared temporary folder anyone can take the usual name first.
        if (runtime) throw PlatformError(QStringLiteral("Temporary folder is not private: %1").arg(folder));
        if (Fallback().isEmpty() || !Safe(QFile::encodeName(Fallback()))) {
            QByteArray pattern = path + "-XXXXXX";
            if (mkdtemp(pattern.data()) == nullptr)
                throw PlatformError(QStringLiteral("Temporary folder is not private: %1").arg(folder));
            Fallback() = QFile::decodeName(pattern);
            std::fprintf(stderr, "glimmerhaven: %s cannot be used (%s); using %s instead\n", path.constData(),
                         Reason(path).toLocal8Bit().constData(), pattern.constData());
        }
        folder = Fallback();
        path = QFile::encodeName(folder);
    }
    if (size_t(path.size()) < sizeof ShowFolder) std::memcpy(ShowFolder, path.constData(), size_t(path.size()) + 1);
    return folder;
}

void RemoveShowFiles() {
    // Plain system calls: this also runs from an exit handler.
    if (ShowFolder[0] == '\0') return;
    DIR* folder = opendir(ShowFolder);
    if (folder == nullptr) return;
    while (const dirent* entry = readdir(folder)) {
        if (std::strncmp(entry->d_name, Brindlewick::TempFilePrefix, sizeof Brindlewick::TempFilePrefix - 1) != 0) continue;
        char file[sizeof ShowFolder + 256];
        std::snprintf(file, sizeof file, "%s/%s", ShowFolder, entry->d_name);
        struct stat info {};
        if (lstat(file, &info) == 0 && S_ISREG(info.st_mode)) unlink(file);
    }
    closedir(folder);
}

}  // namespace TempFolder
