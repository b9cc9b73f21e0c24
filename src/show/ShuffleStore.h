#pragma once

#include "show/Shuffle.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// The place in each shuffle, kept between shows: one small file per folder or template in the
// program's state folder, named by a hash of the folder's or template's key, holding the place
// and a hash of the list it belongs to. A place is read back only for the same list; a folder
// that changed starts afresh. Files are written whole (a temporary file, synced, renamed over the
// old one) on a thread of their own, so a slow disk never holds up a slide; the newest place wins.
class ShuffleStore {
public:
    explicit ShuffleStore(QString folder);
    ~ShuffleStore();  // waits for the place being written
    ShuffleStore(const ShuffleStore&) = delete;
    ShuffleStore& operator=(const ShuffleStore&) = delete;

    // The kept place of the list key names, when listHash is the one it was kept for.
    std::optional<Shuffle::Place> Read(const QString& key, const QByteArray& listHash) const;
    // Keeps place for the list; returns at once.
    void Write(const QString& key, const QByteArray& listHash, const Shuffle::Place& place);
    // Waits until every place handed to Write is on disk (or has failed).
    void Flush();

    // The file that keeps the place of key.
    QString FileFor(const QString& key) const;

    // The file's text for a place, and a place from a file's text when it is whole and for listHash.
    static QByteArray Text(const QByteArray& listHash, const Shuffle::Place& place);
    static std::optional<Shuffle::Place> Parse(const QByteArray& text, const QByteArray& listHash);

private:
    void Run();

    QString Folder;
    std::mutex Lock;
    std::condition_variable Changed;
    std::optional<std::pair<QString, QByteArray>> Pending;  // the file and its text
    bool Writing = false;
    bool Ending = false;
    bool Failed = false;  // said once on stderr
    std::thread Writer;
};
