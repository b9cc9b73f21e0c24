/*
 * Looks up the day each photo was taken, opening a photo only when its size or modification time
 * differs from what the cache file recorded. Dates loads the whole cache into a hash, fills or
 * refreshes entries path by path, and writes the file again if a photo had to be read. Later calls
 * then find those dates in the file.
 */
#include "picture/PhotoDateCache.h"

#include "picture/PhotoDate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

struct Entry {
    // No real file has size -1, so a freshly made entry never matches and its photo is read.
    qint64 Size = -1;
    qint64 Modified = 0;  // milliseconds since the epoch
    QDate Taken;
};

constexpr QByteArrayView Header = "# Glimmerhaven photo dates 1\n";

// A line: size, time, date (or "-") and the path, percent-encoded so that no name can break it.
QHash<QString, Entry> ReadCache(const QString& file) {
    QHash<QString, Entry> entries;
    QFile in(file);
    // A missing file or a different first line gives an empty cache, so every photo is read anew.
    if (!in.open(QIODevice::ReadOnly) || in.readLine() != Header) return entries;
    while (!in.atEnd()) {
        const QList<QByteArray> fields = in.readLine().trimmed().split('\t');
        if (fields.size() != 4) continue;
        Entry entry;
        bool sizeOk = false, timeOk = false;
        entry.Size = fields[0].toLongLong(&sizeOk);
        entry.Modified = fields[1].toLongLong(&timeOk);
        if (!sizeOk || !timeOk) continue;
        // "-" leaves the date invalid but keeps the entry, so an undated photo is not reopened
        // each time.
        if (fields[2] != "-") entry.Taken = QDate::fromString(QString::fromLatin1(fields[2]), Qt::ISODate);
        entries.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(fields[3])), entry);
    }
    return entries;
}

void WriteCache(const QString& file, const QStringList& paths, const QHash<QString, Entry>& entries) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return;  // no cache: the next show reads the dates again
    out.write(Header.data(), Header.size());
    // Only the paths of this call are written, so entries for other folders or deleted photos drop
    // out.
    for (const QString& path : paths) {
        const auto it = entries.constFind(path);
        if (it == entries.constEnd()) continue;
        // A tab in a name becomes %09, so splitting at tabs still yields four fields.
        out.write(QByteArray::number(it->Size) + '\t' + QByteArray::number(it->Modified) + '\t' +
                  (it->Taken.isValid() ? it->Taken.toString(Qt::ISODate).toLatin1() : QByteArray("-")) + '\t' +
                  path.toUtf8().toPercentEncoding("/") + '\n');
    }
    // The former cache stays in place until this replaces it.
    out.commit();
}

}  // namespace

PhotoDateCache::PhotoDateCache(QString file) : File(std::move(file)) {}

QString PhotoDateCache::DefaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Glimmerhaven/photo-dates");
}

std::vector<QDate> PhotoDateCache::Dates(const QStringList& paths, const std::atomic<bool>& stop) {
    ReadFromFiles = 0;
    QHash<QString, Entry> entries = ReadCache(File);
    std::vector<QDate> dates(size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size() && !stop; ++i) {
        const QFileInfo info(paths[i]);
        if (!info.isFile()) continue;
        // Taken before the photo is read: if it changes meanwhile, the next call sees a mismatch
        // and reads it again.
        const qint64 size = info.size(), modified = info.lastModified().toMSecsSinceEpoch();
        Entry& entry = entries[paths[i]];
        if (entry.Size != size || entry.Modified != modified) {
            entry = Entry{size, modified, PhotoDate::Taken(paths[i]).date()};
            ++ReadFromFiles;
        }
        dates[size_t(i)] = entry.Taken;
    }
    if (ReadFromFiles > 0) WriteCache(File, paths, entries);
    return dates;
}
