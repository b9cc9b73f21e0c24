#include "platform/Files.h"

#include "platform/FileCopy.h"
#include "core/PlatformError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <dirent.h>
#include <sys/stat.h>

namespace Files {

namespace {

QString Describe(const QFile& file, const QString& action) {
    switch (file.error()) {
    case QFileDevice::OpenError:
        if (!QFileInfo::exists(file.fileName())) return QStringLiteral("File not found: %1").arg(file.fileName());
        return QStringLiteral("Permission denied: %1").arg(file.fileName());
    case QFileDevice::PermissionsError:
        return QStringLiteral("Permission denied: %1").arg(file.fileName());
    default:
        return QStringLiteral("%1 failed: %2 (%3)").arg(action, file.fileName(), file.errorString());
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
    if (QFileInfo(path).isDir()) throw PlatformError(QStringLiteral("Path is a folder: %1").arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PlatformError(QStringLiteral("Cannot create %1: %2").arg(path, ReplaceFailure(path).isEmpty() ? file.errorString() : ReplaceFailure(path)));
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw PlatformError(QStringLiteral("Cannot write %1: %2").arg(path, reason));
    }
    if (!file.commit()) throw PlatformError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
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
    if (!file.remove()) throw PlatformError(Describe(file, QStringLiteral("Delete")));
}

BlockFile::BlockFile(const QString& path, Mode mode) : File(path) {
    const QFileInfo info(path);
    if (info.exists() && info.isDir()) throw PlatformError(QStringLiteral("Path is a folder: %1").arg(path));
    if (mode == Mode::Read && !info.exists()) throw PlatformError(QStringLiteral("File not found: %1").arg(path));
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
    CopyBytes(source.File, position - 1, File, count);
}

void BlockFile::Close() {
    if (!File.isOpen()) return;
    if (File.openMode() & QIODevice::WriteOnly) {
        if (!File.flush()) Fail(QStringLiteral("Write"));
    }
    File.close();
}

void BlockFile::Fail(const QString& action) const { throw PlatformError(Describe(File, action)); }

}  // namespace Files
