#include "platform/Files.h"

#include "platform/PlatformError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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

QStringList ListFiles(const QString& folder, const QString& pattern) {
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (!dir.exists()) throw PlatformError(QStringLiteral("Path not found: %1").arg(folder));
    if (!QFileInfo(dir.absolutePath()).isReadable())
        throw PlatformError(QStringLiteral("Permission denied: %1").arg(folder));
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    // Without QDir::Hidden the dot-files stay out, and without QDir::System so do sockets,
    // devices and links that lead nowhere: only ordinary files are listed.
    QStringList names;
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        if (match.match(name).hasMatch()) names.append(name);
    }
    return names;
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

void BlockFile::Close() {
    if (!File.isOpen()) return;
    if (File.openMode() & QIODevice::WriteOnly) {
        if (!File.flush()) Fail(QStringLiteral("Write"));
    }
    File.close();
}

void BlockFile::Fail(const QString& action) const { throw PlatformError(Describe(File, action)); }

}  // namespace Files
