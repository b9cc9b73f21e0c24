/*
 * Lists the pictures of one folder or its whole tree and hands them on in batches through a
 * callback. FolderListing runs such a lister on its own thread, gathers the batches in Found, and
 * lets the show move them out with TakeInto. Lock guards Found and Ended, which both threads use.
 * Arrived is called outside that lock, so whoever it wakes can take the names at once.
 */
#include "show/FolderListing.h"

#include "core/PlatformError.h"
#include "platform/Files.h"
#include "show/Playlist.h"

#include <QFile>

#include <cstdio>

namespace {

void SayWhatIsLeftOut(const QString& folder, const PictureTree::Outcome& outcome) {
    const QByteArray name = QFile::encodeName(folder);
    // Names that cannot be held as text cannot be shown; they are at least counted.
    if (outcome.Unlistable)
        std::fprintf(stderr, "glimmerhaven: %lld picture file(s) in %s skipped: the name is not valid UTF-8\n",
                     static_cast<long long>(outcome.Unlistable), name.constData());
    if (outcome.LeftOut)
        std::fprintf(stderr, "glimmerhaven: %s holds more than %lld pictures: %lld left out\n", name.constData(),
                     static_cast<long long>(outcome.Given), static_cast<long long>(outcome.LeftOut));
    if (outcome.TooDeep)
        std::fprintf(stderr, "glimmerhaven: %lld folder(s) in %s lie more than %d levels deep and are not shown\n",
                     static_cast<long long>(outcome.TooDeep), name.constData(), PictureTree::Walk().MaxDepth);
}

}  // namespace

PictureTree::Outcome ListFolderPictures(const QString& folder, bool subfolders,
                                        const std::function<void(const QString&, const std::vector<QByteArrayView>&)>& found,
                                        const std::atomic<bool>* stop) {
    PictureTree::Outcome outcome;
    if (subfolders) {
        PictureTree::Walk walk;
        walk.Folder = folder;
        walk.Endings = PictureTree::EndingsOf(FolderPatterns());
        walk.Found = found;
        walk.Stop = stop;
        outcome = PictureTree::List(walk);
    } else {
        // The folder alone lists as it always has: the patterns' files one pattern after another.
        const qint64 limit = PictureTree::Walk().MaxPictures;
        for (const QStringList& names : Files::ListFiles(folder, FolderPatterns())) {
            std::vector<QByteArray> bytes;
            for (const QString& name : names) {
                // Names past the limit are still counted: with one place left and three names
                // here, one is passed on and two add to LeftOut.
                if (outcome.Given >= limit) {
                    ++outcome.LeftOut;
                    continue;
                }
                bytes.push_back(name.toUtf8());
                ++outcome.Given;
            }
            // An empty batch would wake the show through FolderListing's sink with nothing to
            // take.
            if (bytes.empty()) continue;
            // The views point into bytes, which lives only for this pass, so found must not keep
            // them after it returns.
            const std::vector<QByteArrayView> views(bytes.begin(), bytes.end());
            found(folder, views);
        }
        outcome.Unlistable = Files::CountUnlistableNames(folder, FolderPatterns());
    }
    SayWhatIsLeftOut(folder, outcome);
    return outcome;
}

void ListFolderPictures(const QString& folder, bool subfolders, NameList& names) {
    ListFolderPictures(folder, subfolders, [&names](const QString& in, const std::vector<QByteArrayView>& found) {
        for (const QByteArrayView name : found) names.Append(in, name);
    });
    names.Squeeze();
}

qint64 CountFolderPictures(const QString& folder, bool subfolders, const std::atomic<bool>* stop) {
    try {
        if (!subfolders) {
            qint64 count = 0;
            for (const QStringList& names : Files::ListFiles(folder, FolderPatterns())) count += names.size();
            return count;
        }
        PictureTree::Walk walk;
        walk.Folder = folder;
        walk.Endings = PictureTree::EndingsOf(FolderPatterns());
        walk.Stop = stop;
        const PictureTree::Outcome outcome = PictureTree::List(walk);
        // Given stops at the walk's limit, so the rest is added back: 1000000 given and 250 left
        // out make 1000250.
        return outcome.Given + outcome.LeftOut;
    } catch (const PlatformError&) {
        // Kept apart from 0, which is a readable folder without pictures.
        return -1;
    }
}

FolderListing::FolderListing(Lister list, std::function<void()> arrived) : Arrived(std::move(arrived)) {
    Worker = std::thread([this, list = std::move(list)] {
        try {
            list(
                [this](const QString& in, const std::vector<QByteArrayView>& found) {
                    bool first;
                    {
                        const std::lock_guard<std::mutex> hold(Lock);
                        // Read before the append, under the same hold: if three batches come
                        // before the show takes them, only the first calls Arrived.
                        first = Found.isEmpty();
                        for (const QByteArrayView name : found) Found.Append(in, name);
                    }
                    // One call while the show has not taken what waits: it is there to wake it.
                    if (first && Arrived) Arrived();
                },
                Stop);
        } catch (const PlatformError& error) {
            // The folder was readable when the show began (FilePictures checks it); one that goes
            // away meanwhile lists what was found.
            std::fprintf(stderr, "glimmerhaven: %s\n", error.Description.toLocal8Bit().constData());
        }
        {
            // Set after the last append, so a TakeInto that sees Ended has also taken the last
            // names.
            const std::lock_guard<std::mutex> hold(Lock);
            Ended = true;
        }
        // Called even if nothing was found or the listing failed, so a first slide waiting for a
        // picture is released.
        if (Arrived) Arrived();
    });
}

FolderListing::~FolderListing() {
    Stop = true;
    // The thread uses Lock, Found and Arrived, so it must finish before they are destroyed.
    if (Worker.joinable()) Worker.join();
}

bool FolderListing::TakeInto(NameList& names) {
    const std::lock_guard<std::mutex> hold(Lock);
    if (!Found.isEmpty()) {
        names.AppendAll(Found);
        // Emptying Found makes the next batch call Arrived again.
        Found.clear();
    }
    if (Ended) names.Squeeze();
    return Ended;
}
