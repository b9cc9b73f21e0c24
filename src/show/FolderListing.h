#pragma once

#include "core/NameList.h"
#include "platform/PictureTree.h"

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// Folder Mode's pictures, listed off the user-interface thread: the show can begin with what has
// been found so far while the rest of a large folder or tree is read, and takes the rest over as
// it comes. The listing gives the entries in their final order, so what has been found is always
// the beginning of the whole list.
class FolderListing {
public:
    // Each folder's pictures, as the listing finds them.
    using Sink = std::function<void(const QString& folder, const std::vector<QByteArrayView>& names)>;
    // How a folder is listed: ListFolderPictures of the folder, or what a test puts in its place.
    using Lister = std::function<void(const Sink& found, const std::atomic<bool>& stop)>;

    // Starts listing on a thread of its own; arrived is called, from that thread, when pictures
    // wait to be taken or the listing has ended.
    FolderListing(Lister list, std::function<void()> arrived);
    // Stops the listing where it is.
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    // Appends the pictures found since the last call to names; true once the listing has ended
    // and everything it found has been taken.
    bool TakeInto(NameList& names);

private:
    std::mutex Lock;
    NameList Found;
    bool Ended = false;
    std::atomic<bool> Stop{false};
    std::function<void()> Arrived;
    std::thread Worker;
};

// Lists folder's pictures on this thread, each folder's in turn into found: the chosen folder
// alone in the order of the picture patterns (each pattern's files in name order), or with
// subfolders the whole tree in path order (PictureTree). What is left out (beyond a million
// pictures, names that are not UTF-8, folders too deep) is said on stderr. Throws PlatformError
// when the folder itself cannot be listed.
PictureTree::Outcome ListFolderPictures(const QString& folder, bool subfolders,
                                        const std::function<void(const QString& folder, const std::vector<QByteArrayView>& names)>& found,
                                        const std::atomic<bool>* stop = nullptr);
// The same into a list.
void ListFolderPictures(const QString& folder, bool subfolders, NameList& names);

// How many pictures ListFolderPictures would find in folder, beyond the million included, without
// keeping their names and without a word on stderr; -1 when the folder cannot be listed. stop
// set: the count ends early, its value then meaningless.
qint64 CountFolderPictures(const QString& folder, bool subfolders, const std::atomic<bool>* stop = nullptr);
