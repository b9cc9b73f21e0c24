/*
 * Keeps shuffle places in small text files and leaves the writing to one thread. Write puts a file
 * name and its text into the single slot Pending under Lock, Run takes them out and writes with
 * the lock released, and Flush and the destructor wait for that work. Read goes straight to the
 * disk without the lock, so it does not see a place still waiting in Pending.
 */
#include "show/ShuffleStore.h"

#include "core/PlatformError.h"
#include "platform/Files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Parse compares this whole line, so changing it turns away every file written before.
constexpr const char* Heading = "Glimmerhaven shuffle 1";
constexpr qint64 LargestFile = 4096;

}  // namespace

ShuffleStore::ShuffleStore(QString folder) : Folder(std::move(folder)) {}

ShuffleStore::~ShuffleStore() {
    {
        // Set under Lock so that Run cannot miss it between testing its condition and going to
        // sleep.
        const std::lock_guard<std::mutex> hold(Lock);
        Ending = true;
    }
    Changed.notify_all();
    // There is no thread if nothing was ever written; otherwise Run still writes a place left in
    // Pending before it returns.
    if (Writer.joinable()) Writer.join();
}

QString ShuffleStore::FileFor(const QString& key) const {
    // A key may hold slashes and be of any length; 32 hex digits of its hash always make a plain
    // file name.
    const QByteArray name = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return Folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".shuffle");
}

QByteArray ShuffleStore::Text(const QByteArray& listHash, const Shuffle::Place& place) {
    return QByteArray(Heading) + "\nlist=" + listHash.toHex() + "\ncount=" + QByteArray::number(place.Count) +
           "\nseed=" + QByteArray::number(place.Seed) + "\nshown=" + QByteArray::number(place.Shown) +
           "\nbefore=" + QByteArray::number(place.Before) + "\n";
}

std::optional<Shuffle::Place> ShuffleStore::Parse(const QByteArray& text, const QByteArray& listHash) {
    const QList<QByteArray> lines = text.split('\n');
    // The heading, five fields and the empty piece after the last newline make seven, so a file
    // cut short fails here.
    if (lines.size() != 7 || lines[0] != Heading || !lines[6].isEmpty()) return std::nullopt;
    const auto field = [&](int line, const char* name) -> std::optional<QByteArray> {
        const QByteArray prefix = QByteArray(name) + '=';
        if (!lines[line].startsWith(prefix)) return std::nullopt;
        return lines[line].mid(prefix.size());
    };
    const std::optional<QByteArray> list = field(1, "list"), count = field(2, "count"), seed = field(3, "seed"),
                                    shown = field(4, "shown"), before = field(5, "before");
    if (!list || !count || !seed || !shown || !before || *list != listHash.toHex()) return std::nullopt;
    bool ok[4] = {};
    Shuffle::Place place;
    place.Count = count->toUInt(&ok[0]);
    place.Seed = seed->toULongLong(&ok[1]);
    place.Shown = shown->toUInt(&ok[2]);
    place.Before = before->toLongLong(&ok[3]);
    // Shown may equal Count: that round is finished and the next draw begins another.
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || place.Shown > place.Count || place.Before < -1 ||
        place.Before >= qint64(place.Count))
        return std::nullopt;
    return place;
}

std::optional<Shuffle::Place> ShuffleStore::Read(const QString& key, const QByteArray& listHash) const {
    const QString file = FileFor(key);
    try {
        if (!Files::FileExists(file) || Files::FileLength(file) > LargestFile) return std::nullopt;
        return Parse(Files::ReadWholeFile(file), listHash);
    } catch (const PlatformError&) {
        return std::nullopt;
    }
}

void ShuffleStore::Write(const QString& key, const QByteArray& listHash, const Shuffle::Place& place) {
    {
        const std::lock_guard<std::mutex> hold(Lock);
        // A place Run has not taken yet is replaced: if three arrive during one slow write, only
        // the third is written next.
        Pending.emplace(FileFor(key), Text(listHash, place));
        if (!Writer.joinable()) Writer = std::thread([this] { Run(); });
    }
    Changed.notify_all();
}

void ShuffleStore::Flush() {
    std::unique_lock<std::mutex> hold(Lock);
    Changed.wait(hold, [this] { return !Pending && !Writing; });
}

void ShuffleStore::Run() {
    std::unique_lock<std::mutex> hold(Lock);
    for (;;) {
        Changed.wait(hold, [this] { return Pending || Ending; });
        if (!Pending) return;
        const auto [file, text] = *Pending;
        Pending.reset();
        // Pending is already empty during the write, so this is what keeps Flush waiting until the
        // file is done.
        Writing = true;
        hold.unlock();
        QString failure;
        try {
            if (!QDir().mkpath(Folder)) throw PlatformError(QStringLiteral("Cannot create %1").arg(Folder));
            Files::ReplaceFile(file, text);
        } catch (const PlatformError& error) {
            failure = error.Description;
        }
        hold.lock();
        Writing = false;
        // A place that cannot be kept costs only the continuation of the next show: said once.
        if (!failure.isEmpty() && !Failed) {
            Failed = true;
            std::fprintf(stderr, "glimmerhaven: the place in the shuffle is not kept: %s\n", failure.toLocal8Bit().constData());
        }
        Changed.notify_all();
    }
}
