#include "platform/TempFolder.h"

#include "core/Brindlewick.h"
#include "core/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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
// The folder of a random name this process made, if any: it goes with the process.
char OwnFolder[4096] = {};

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
            if (size_t(pattern.size()) < sizeof OwnFolder) {
                const bool first = OwnFolder[0] == '\0';
                std::memcpy(OwnFolder, pattern.constData(), size_t(pattern.size()) + 1);
                // Every way out of the process that runs exit handlers takes it along; the show's
                // own quick end (EndProcessNow) and the signals that end a show come through
                // RemoveOwnFolder too.
                if (first) std::atexit(RemoveOwnFolder);
            }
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

void RemoveOwnFolder() {
    // Plain system calls: this runs from an exit handler. Only the files this process put there
    // (the lock, the temporary picture and sounds) are in it; whatever else is there stays, and
    // so does the folder then.
    if (OwnFolder[0] == '\0') return;
    if (DIR* folder = opendir(OwnFolder)) {
        while (const dirent* entry = readdir(folder)) {
            char file[sizeof OwnFolder + 256];
            std::snprintf(file, sizeof file, "%s/%s", OwnFolder, entry->d_name);
            struct stat info {};
            if (lstat(file, &info) == 0 && !S_ISDIR(info.st_mode)) unlink(file);
        }
        closedir(folder);
    }
    rmdir(OwnFolder);
    OwnFolder[0] = '\0';
}

}  // namespace TempFolder
