#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <atomic>
#include <vector>

// The dates photos were taken, kept between shows in a small file so that a second start on a
// large folder reads only what changed: one line a photo, keyed by its path, size and modification
// time. A photo whose size or time changed is read again.
class PhotoDateCache {
public:
    explicit PhotoDateCache(QString file);

    // The cache's place: $XDG_CACHE_HOME/Glimmerhaven/photo-dates (~/.cache unless told).
    static QString DefaultFile();

    // The date taken of each path (invalid where there is none); stops early, leaving the rest
    // invalid, once stop is set. Writes the file again when anything was read anew.
    std::vector<QDate> Dates(const QStringList& paths, const std::atomic<bool>& stop);

    // How many photos the last call had to read from their files.
    int ReadFromFiles = 0;

private:
    QString File;
};
