#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

// The pictures of a folder tree, read the way a file manager shows them: in each folder its
// pictures in name order (the locale's order, numbers by their value, letter case aside), then its
// subfolders in the same order, each in turn. Hidden files and folders (a name beginning with ".")
// are left out; symbolic links are followed, each folder read once however many links lead to it
// (by device and inode), so a link back up the tree ends nowhere.
namespace PictureTree {

struct Walk {
    QString Folder;          // the top folder, with its trailing "/"
    QStringList Endings;     // a picture's name ends in one of these (".jpg"), letter case ignored
    bool Subfolders = true;  // false: the top folder alone
    int MaxDepth = 32;       // folders this many levels below the top are the deepest read
    qint64 MaxPictures = 1'000'000;  // pictures beyond this are counted, not given
    // Receives each folder's pictures in order, the names as the files' own bytes (UTF-8), from
    // the thread that walks.
    std::function<void(const QString& folder, const std::vector<QByteArrayView>& names)> Found;
    const std::atomic<bool>* Stop = nullptr;  // set: the walk ends at the next folder
};

// What a walk met beyond the pictures it gave.
struct Outcome {
    qint64 Given = 0;
    qint64 LeftOut = 0;     // pictures beyond MaxPictures
    qint64 Unlistable = 0;  // picture files whose name is not valid UTF-8, which no path can hold
    qint64 TooDeep = 0;     // folders below MaxDepth, not read
};

// Walks the tree; a subfolder that cannot be read is passed over. Throws PlatformError ("Path not
// found", "Permission denied") when the top folder itself cannot be read.
Outcome List(const Walk& walk);

// Throws as List does when folder cannot be listed; nothing else.
void CheckListable(const QString& folder);

// The endings of patterns of the form "*.ext".
QStringList EndingsOf(const QStringList& patterns);

}  // namespace PictureTree
