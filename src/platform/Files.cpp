#include "platform/Files.h"

#include "platform/FileCopy.h"
#include "core/PlatformError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Files {

namespace {

// name: the file's path (one opened from a descriptor has none of its own).
QString Describe(const QFile& file, const QString& name, const QString& action) {
    switch (file.error()) {
    case QFileDevice::OpenError:
        if (!QFileInfo::exists(name)) return QStringLiteral("File not found: %1").arg(name);
        return QStringLiteral("Permission denied: %1").arg(name);
    case QFileDevice::PermissionsError:
        return QStringLiteral("Permission denied: %1").arg(name);
    default:
        return QStringLiteral("%1 failed: %2 (%3)").arg(action, name, file.errorString());
    }
}

}  // namespace

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

qint64 FileLength(const QString& path) {
    const BlockFile file(path, BlockFile::Mode::Read);
    return file.Length();
}

namespace {

// "*" and "?" wildcards, letters compared without regard to case. The common "*.ext" form is
// tested by its ending; any other pattern goes through a regular expression.
class Wildcard {
public:
    explicit Wildcard(const QString& pattern) {
        const QString tail = pattern.mid(1);
        if (pattern.startsWith(QLatin1Char('*')) && !tail.contains(QLatin1Char('*')) &&
            !tail.contains(QLatin1Char('?')) && !tail.contains(QLatin1Char('[')))
            Ending = tail;
        else
            Expression = QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                            QRegularExpression::CaseInsensitiveOption);
    }
    bool Matches(const QString& name) const {
        if (!Ending.isNull()) return name.endsWith(Ending, Qt::CaseInsensitive);
        return Expression.match(name).hasMatch();
    }

private:
    QString Ending;
    QRegularExpression Expression;
};

QStringList OrdinaryFiles(const QString& folder) {
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (!dir.exists()) throw PlatformError(QStringLiteral("Path not found: %1").arg(folder));
    if (!QFileInfo(dir.absolutePath()).isReadable())
        throw PlatformError(QStringLiteral("Permission denied: %1").arg(folder));
    // Without QDir::Hidden the dot-files stay out, and without QDir::System so do sockets,
    // devices and links that lead nowhere: only ordinary files are listed.
    return dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

}  // namespace

QList<QStringList> ListFiles(const QString& folder, const QStringList& patterns) {
    const QStringList names = OrdinaryFiles(folder);
    QList<QStringList> lists;
    lists.reserve(patterns.size());
    for (const QString& pattern : patterns) {
        const Wildcard wildcard(pattern);
        QStringList matching;
        for (const QString& name : names) {
            if (wildcard.Matches(name)) matching.append(name);
        }
        lists.append(matching);
    }
    return lists;
}

QStringList ListFiles(const QString& folder, const QString& pattern) {
    return ListFiles(folder, QStringList{pattern}).constFirst();
}

int CountUnlistableNames(const QString& folder, const QStringList& patterns) {
    const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    DIR* dir = opendir(path.constData());
    if (dir == nullptr) return 0;
    QList<Wildcard> wildcards;
    for (const QString& pattern : patterns) wildcards.append(Wildcard(pattern));
    int count = 0;
    while (const dirent* entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.') || QFile::encodeName(QFile::decodeName(name)) == name) continue;
        struct stat info {};
        if (::stat((path + '/' + name).constData(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // The patterns test endings such as ".jpg", which stay readable in any byte form.
        const QString readable = QString::fromLatin1(name);
        for (const Wildcard& wildcard : wildcards) {
            if (!wildcard.Matches(readable)) continue;
            ++count;
            break;
        }
    }
    closedir(dir);
    return count;
}

QByteArray ReadWholeFile(const QString& path) {
    BlockFile file(path, BlockFile::Mode::Read);
    return file.Read(1, file.Length());
}

QString ReplaceFailure(const QString& path) {
    // An existing file first: QSaveFile only says that it is not writable, opening it to append
    // says why, and changes nothing.
    QFile existing(path);
    if (existing.exists() && !existing.open(QIODevice::WriteOnly | QIODevice::Append)) return existing.errorString();
    existing.close();
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) return probe.errorString();
    probe.cancelWriting();
    return {};
}

void ReplaceFile(const QString& path, const QByteArray& data) {
    SavedFile file(path);
    file.Write(data);
    file.Commit();
}

namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The file a save replaces: the chosen one, or where a symbolic link in its place leads.
QByteArray SaveTarget(const QString& path) {
    QByteArray target = QFile::encodeName(path);
    for (int links = 0; links < 40; ++links) {
        struct stat info {};
        if (::lstat(target.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
        char next[4096];
        const ssize_t length = ::readlink(target.constData(), next, sizeof next - 1);
        if (length <= 0) return target;
        const QByteArray leadsTo(next, length);
        if (leadsTo.startsWith('/')) {
            target = leadsTo;
        } else {
            const qsizetype slash = target.lastIndexOf('/');
            target = (slash >= 0 ? target.left(slash + 1) : QByteArray()) + leadsTo;
        }
    }
    return target;
}

}  // namespace

SavedFile::SavedFile(const QString& path) : Chosen(path) {
    if (path.isEmpty()) throw SaveFailure(QStringLiteral("Cannot create a file without a name"), SystemReason(ENOENT));
    Target = SaveTarget(path);
    struct stat old {};
    const bool replacing = ::stat(Target.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        throw SaveFailure(QStringLiteral("Path is a folder: %1").arg(path), QStringLiteral("it is a folder"));
    if (replacing && !S_ISREG(old.st_mode))
        throw SaveFailure(QStringLiteral("Not an ordinary file: %1").arg(path), QStringLiteral("it is not an ordinary file"));
    // An existing file the user may not write is not replaced behind its back, although the
    // folder would let a rename do it.
    if (replacing && ::access(Target.constData(), W_OK) != 0) Fail(QStringLiteral("Cannot write"), errno);
    const qsizetype slash = Target.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? Target.left(slash + 1) : QByteArray();
    // A file without a name in the same folder, where the file system has them: a process killed
    // while it writes leaves nothing behind. It gets its name only at Commit, for the rename.
    // Mode 0666 less the user's umask, as any new file; a replaced file's own mode below.
    Descriptor = ::open(folder.isEmpty() ? "." : folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    Unnamed = Descriptor >= 0;
    for (int attempt = 0; attempt < 100 && Descriptor < 0; ++attempt) {
        // A hidden name beside the file: in the same file system, so the rename is one step.
        TemporaryName = NewTemporaryName();
        Descriptor = ::open(TemporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (Descriptor < 0 && errno != EEXIST) Fail(QStringLiteral("Cannot create"), errno);
    }
    if (Descriptor < 0) Fail(QStringLiteral("Cannot create"), EEXIST);
    if (replacing) {
        [[maybe_unused]] const int owned = ::fchown(Descriptor, old.st_uid, old.st_gid);  // only root may
        ::fchmod(Descriptor, old.st_mode & 07777);
    }
    // Named as the user knows it in every message, the copies by the kernel's included.
    Temporary.setFileName(path);
    if (!Temporary.open(Descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
        const int error = errno;
        Discard();
        Fail(QStringLiteral("Cannot create"), error);
    }
}

SavedFile::~SavedFile() { Discard(); }

QByteArray SavedFile::NewTemporaryName() const {
    const qsizetype slash = Target.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? Target.left(slash + 1) : QByteArray();
    return folder + '.' + Target.mid(slash + 1).left(200) + '.' +
           QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
}

void SavedFile::Discard() {
    if (Temporary.isOpen()) Temporary.close();
    if (Descriptor >= 0) {
        ::close(Descriptor);
        Descriptor = -1;
        if (!Unnamed) ::unlink(TemporaryName.constData());
    }
}

qint64 SavedFile::Written() const {
    const off_t end = Descriptor >= 0 ? ::lseek(Descriptor, 0, SEEK_CUR) : -1;
    return end < 0 ? 0 : qint64(end);
}

void SavedFile::Fail(const QString& action, int error) const {
    throw SaveFailure(QStringLiteral("%1 %2: %3").arg(action, Chosen, SystemReason(error)), SystemReason(error));
}

void SavedFile::Write(const char* data, qint64 length) {
    if (Descriptor < 0) Fail(QStringLiteral("Cannot write"), EBADF);
    // A full disk first takes part of a write without a word; the rest then fails with the reason.
    for (qint64 done = 0; done < length;) {
        const ssize_t put = ::write(Descriptor, data + done, size_t(length - done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            const int error = put < 0 ? errno : ENOSPC;
            Fail(QStringLiteral("Cannot write"), error);
        }
        done += put;
    }
    // Copies by the kernel move the descriptor, not the device: the device follows it.
    Temporary.seek(Written());
}

void SavedFile::Commit() {
    if (Descriptor < 0) Fail(QStringLiteral("Cannot write"), EBADF);
    // Some file systems report a full disk or a lost device only here, or at the close.
    if (::fsync(Descriptor) != 0) Fail(QStringLiteral("Cannot write"), errno);
    if (Unnamed) {
        // Named beside the file for the rename: only for the moment between the two.
        const QByteArray open = "/proc/self/fd/" + QByteArray::number(Descriptor);
        int named = -1;
        for (int attempt = 0; attempt < 100 && named != 0; ++attempt) {
            TemporaryName = NewTemporaryName();
            named = ::linkat(AT_FDCWD, open.constData(), AT_FDCWD, TemporaryName.constData(), AT_SYMLINK_FOLLOW);
            if (named != 0 && errno == ENOENT)  // no /proc: the privileged way, where it is allowed
                named = ::linkat(Descriptor, "", AT_FDCWD, TemporaryName.constData(), AT_EMPTY_PATH);
            if (named != 0 && errno != EEXIST) Fail(QStringLiteral("Cannot write"), errno);
        }
        if (named != 0) Fail(QStringLiteral("Cannot write"), EEXIST);
        Unnamed = false;
    }
    Temporary.close();
    const int descriptor = Descriptor;
    Descriptor = -1;
    if (::close(descriptor) != 0) {
        const int error = errno;
        ::unlink(TemporaryName.constData());
        Fail(QStringLiteral("Cannot write"), error);
    }
    if (::rename(TemporaryName.constData(), Target.constData()) != 0) {
        const int error = errno;
        ::unlink(TemporaryName.constData());
        Fail(QStringLiteral("Cannot write"), error);
    }
    // The rename itself is on the disk only once the folder is.
    const qsizetype slash = Target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? Target.left(slash) : slash == 0 ? QByteArray("/") : QByteArray(".");
    const int folderDescriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
}

int OpenToRead(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        if (error == ENOENT) throw PlatformError(QStringLiteral("File not found: %1").arg(path));
        if (error == EACCES || error == EPERM) throw PlatformError(QStringLiteral("Permission denied: %1").arg(path));
        if (error == EWOULDBLOCK) throw PlatformError(QStringLiteral("%1 is in use by another program").arg(path));
        if (error == EISDIR) throw PlatformError(QStringLiteral("Path is a folder: %1").arg(path));
        throw PlatformError(QStringLiteral("Cannot open %1: %2").arg(path, SystemReason(error)));
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(descriptor);
        if (folder) throw PlatformError(QStringLiteral("Path is a folder: %1").arg(path));
        throw PlatformError(QStringLiteral("Not an ordinary file: %1").arg(path));
    }
    // An ordinary file: reads from here on behave as always.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

bool SameFile(const QString& first, const QString& second) {
    struct stat a {}, b {};
    if (first.isEmpty() || second.isEmpty()) return false;
    if (::stat(QFile::encodeName(first).constData(), &a) != 0 || ::stat(QFile::encodeName(second).constData(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsSymbolicLink(const QString& path) {
    struct stat info {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

void DeleteFile(const QString& path) {
    if (!FileExists(path)) throw PlatformError(QStringLiteral("File not found: %1").arg(path));
    QFile file(path);
    if (!file.remove()) throw PlatformError(Describe(file, path, QStringLiteral("Delete")));
}

BlockFile::BlockFile(const QString& path, Mode mode) : File(path), Name(path) {
    const QFileInfo info(path);
    if (info.exists() && info.isDir()) throw PlatformError(QStringLiteral("Path is a folder: %1").arg(path));
    if (mode == Mode::Read && !info.exists()) throw PlatformError(QStringLiteral("File not found: %1").arg(path));
    if (mode == Mode::Read) {
        // Read only from an ordinary file, and never wait to open it.
        if (!File.open(OpenToRead(path), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) Fail(QStringLiteral("Open"));
        return;
    }
    QIODevice::OpenMode flags = QIODevice::ReadOnly;
    if (mode == Mode::Write) flags = QIODevice::WriteOnly | QIODevice::Truncate;
    if (mode == Mode::ReadWrite) flags = QIODevice::ReadWrite;
    if (!File.open(flags)) Fail(QStringLiteral("Open"));
}

qint64 BlockFile::Length() const { return File.size(); }

QByteArray BlockFile::Read(qint64 position, qint64 count) {
    if (position < 1) throw PlatformError(QStringLiteral("Bad record number %1").arg(position));
    if (count <= 0 || position > File.size()) return {};
    if (!File.seek(position - 1)) Fail(QStringLiteral("Seek"));
    QByteArray data = File.read(count);
    if (data.isNull() && File.error() != QFileDevice::NoError) Fail(QStringLiteral("Read"));
    return data;
}

void BlockFile::Write(qint64 position, const QByteArray& data) {
    if (position < 1) throw PlatformError(QStringLiteral("Bad record number %1").arg(position));
    if (!File.seek(position - 1)) Fail(QStringLiteral("Seek"));
    if (File.write(data) != data.size()) Fail(QStringLiteral("Write"));
}

void BlockFile::Append(const QByteArray& data) { Write(File.size() + 1, data); }

void BlockFile::AppendRange(BlockFile& source, qint64 position, qint64 count) {
    if (position < 1) throw PlatformError(QStringLiteral("Bad record number %1").arg(position));
    if (!File.seek(File.size())) Fail(QStringLiteral("Seek"));
    CopyBytes(source.File, position - 1, File, count, false, source.Name, Name);
}

void BlockFile::Close() {
    if (!File.isOpen()) return;
    if (File.openMode() & QIODevice::WriteOnly) {
        if (!File.flush()) Fail(QStringLiteral("Write"));
    }
    File.close();
}

void BlockFile::Fail(const QString& action) const { throw PlatformError(Describe(File, Name, action)); }

}  // namespace Files
