// Folder Mode's folder tree: the order, what is left out, links that loop, the depth and count
// limits, a large tree, and the listing off the show's thread with the first slide on time.
#include "show/FolderListing.h"

#include "TestSupport.h"
#include "WholeListing.h"
#include "core/PlatformError.h"
#include "platform/PictureTree.h"
#include "show/FilePictures.h"
#include "show/Playlist.h"
#include "show/ShowContext.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <unistd.h>

namespace {

class FolderTreeTest : public IsolatedTest {
protected:
    QString Top() const { return TempPath(QStringLiteral("tree/")); }
    void Files(std::initializer_list<const char*> paths) {
        for (const char* path : paths) WriteFile(Top() + QLatin1String(path), "x");
    }
    QStringList Listed(bool subfolders = true) {
        NameList names;
        ListFolderPictures(Top(), subfolders, names);
        return names.ToStringList();
    }
    QStringList Under(std::initializer_list<const char*> paths) const {
        QStringList full;
        for (const char* path : paths) full << Top() + QLatin1String(path);
        return full;
    }
    PictureTree::Outcome Walk(int maxDepth, qint64 maxPictures, QStringList* given = nullptr) {
        PictureTree::Walk walk;
        walk.Folder = Top();
        walk.Endings = PictureTree::EndingsOf(FolderPatterns());
        walk.MaxDepth = maxDepth;
        walk.MaxPictures = maxPictures;
        walk.Found = [given](const QString& folder, const std::vector<QByteArrayView>& names) {
            if (given)
                for (const QByteArrayView name : names) *given << folder + QString::fromUtf8(name);
        };
        return PictureTree::List(walk);
    }
};

TEST_F(FolderTreeTest, EachFoldersPicturesInNameOrderThenItsSubfoldersLikeAFileManager) {
    Files({"IMG_10.jpg", "IMG_2.JPG", "b.png", "A.gif", "notes.txt", ".hidden.jpg", "Holiday/z.jpg", "Holiday/a.webp",
           "2023/Summer/beach.tif", "2023/cover.bmp", "2023/Spring/x.jpeg", "10/a.jpg", "9/a.jpg", ".thumbnails/t.jpg",
           "Holiday/.cache/c.jpg", "empty/readme.txt"});
    QDir().mkpath(Top() + QStringLiteral("pictures.jpg"));  // a folder named like a picture is a folder
    // Numbers by their value (2 before 10, 9 before 10), letter case aside, a folder's own pictures
    // before its subfolders; hidden files and folders and other files left out.
    EXPECT_EQ(Listed(), Under({"A.gif", "b.png", "IMG_2.JPG", "IMG_10.jpg", "9/a.jpg", "10/a.jpg", "2023/cover.bmp",
                               "2023/Spring/x.jpeg", "2023/Summer/beach.tif", "Holiday/a.webp", "Holiday/z.jpg"}));
    // The folder alone, as it always listed: pattern by pattern.
    EXPECT_EQ(Listed(false), Under({"A.gif", "IMG_10.jpg", "IMG_2.JPG", "b.png"}));
}

TEST_F(FolderTreeTest, LinksAreFollowedAndEveryFolderIsReadOnceSoALoopEnds) {
    Files({"a/1.jpg", "b/2.jpg", "c/3.jpg"});
    ASSERT_EQ(::symlink("..", QFile::encodeName(Top() + "a/up").constData()), 0);           // back to the top
    ASSERT_EQ(::symlink("../b", QFile::encodeName(Top() + "a/twin").constData()), 0);       // b a second time
    ASSERT_EQ(::symlink("../c/3.jpg", QFile::encodeName(Top() + "a/0.jpg").constData()), 0);  // a linked picture
    ASSERT_EQ(::symlink("nowhere.jpg", QFile::encodeName(Top() + "a/broken.jpg").constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(Top() + "c").constData(), QFile::encodeName(Top() + "b/self").constData()), 0);
    // a/twin reaches b before the top's own b does, and b is read there, once.
    EXPECT_EQ(Listed(), Under({"a/0.jpg", "a/1.jpg", "a/twin/2.jpg", "a/twin/self/3.jpg"}));
}

TEST_F(FolderTreeTest, FoldersDeeperThanTheLimitAndPicturesBeyondTheCountAreLeftOutAndCounted) {
    QString path;
    for (int level = 0; level <= 40; ++level) {
        WriteFile(Top() + path + QStringLiteral("p%1.jpg").arg(level), "x");
        path += QStringLiteral("d/");
    }
    QStringList given;
    const PictureTree::Outcome deep = Walk(32, 1000000, &given);
    // The top and 32 levels below it.
    EXPECT_EQ(deep.Given, 33);
    EXPECT_EQ(given.size(), 33);
    EXPECT_EQ(given.last(), Top() + QString(QStringLiteral("d/")).repeated(32) + QStringLiteral("p32.jpg"));
    EXPECT_EQ(deep.TooDeep, 1);
    EXPECT_EQ(deep.LeftOut, 0);
    // The default is the same 32 levels.
    EXPECT_EQ(Listed().size(), 33);

    given.clear();
    const PictureTree::Outcome many = Walk(32, 10, &given);
    EXPECT_EQ(many.Given, 10);
    EXPECT_EQ(many.LeftOut, 23);
    EXPECT_EQ(given.size(), 10);
}

TEST_F(FolderTreeTest, HiddenAndUnreadableSubfoldersArePassedOverAMissingTopFolderFails) {
    Files({"a.jpg", "locked/b.jpg", ".git/c.jpg"});
    QFile::setPermissions(Top() + "locked", QFileDevice::Permissions());
    const QStringList listed = Listed();
    QFile::setPermissions(Top() + "locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Root reads any folder; anyone else passes the locked one over.
    EXPECT_EQ(listed, ::geteuid() == 0 ? Under({"a.jpg", "locked/b.jpg"}) : Under({"a.jpg"}));
    EXPECT_THROW(PictureTree::CheckListable(TempPath("gone/")), PlatformError);
    NameList names;
    EXPECT_THROW(ListFolderPictures(TempPath("gone/"), true, names), PlatformError);
}

// 50 000 pictures (hard links of one file, so they cost no disk) in 50 folders.
TEST_F(FolderTreeTest, FiftyThousandPicturesInATree) {
    WriteFile(TempPath("one.jpg"), "x");
    const QByteArray one = QFile::encodeName(TempPath("one.jpg"));
    for (int folder = 0; folder < 50; ++folder) {
        const QString in = Top() + QStringLiteral("f%1/").arg(folder);
        ASSERT_TRUE(QDir().mkpath(in));
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(::link(one.constData(), QFile::encodeName(in + QStringLiteral("IMG_%1.jpg").arg(i)).constData()), 0);
    }
    NameList names;
    ListFolderPictures(Top(), true, names);
    ASSERT_EQ(names.size(), 50000);
    EXPECT_EQ(names[0], Top() + "f0/IMG_0.jpg");
    EXPECT_EQ(names[1], Top() + "f0/IMG_1.jpg");
    EXPECT_EQ(names[999], Top() + "f0/IMG_999.jpg");
    EXPECT_EQ(names[1000], Top() + "f1/IMG_0.jpg");
    EXPECT_EQ(names[49999], Top() + "f49/IMG_999.jpg");
    // The table holds the names, not a string for every path: well under 100 bytes a picture.
    EXPECT_LT(names.Bytes(), 50000 * 24);
}

// A listing that hands over a first folder, then waits until the test lets it go on.
struct HeldListing {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Released = false;
    QStringList First, Rest;  // names in Folder

    FolderListing::Lister Lister(const QString& folder) {
        return [this, folder](const FolderListing::Sink& found, const std::atomic<bool>& stop) {
            const auto give = [&](const QStringList& names) {
                std::vector<QByteArray> bytes;
                for (const QString& name : names) bytes.push_back(name.toUtf8());
                found(folder, std::vector<QByteArrayView>(bytes.begin(), bytes.end()));
            };
            give(First);
            std::unique_lock<std::mutex> hold(Lock);
            // The stop is a flag, not a notification: looked at every few milliseconds.
            while (!Changed.wait_for(hold, std::chrono::milliseconds(5), [&] { return Released || stop.load(); })) {
            }
            hold.unlock();
            if (!stop.load()) give(Rest);
        };
    }
    void Release() {
        {
            const std::lock_guard<std::mutex> hold(Lock);
            Released = true;
        }
        Changed.notify_all();
    }
};

TEST_F(FolderTreeTest, TheShowTakesWhatIsFoundSoFarAndTheRestAsItComes) {
    HeldListing held;
    held.First = {"a.jpg", "b.jpg"};
    held.Rest = {"c.jpg"};
    NameList names;
    FolderListing listing(held.Lister(Top()), {});
    // The first folder arrives while the listing is held.
    const QDeadlineTimer deadline(60000);
    while (names.isEmpty() && !deadline.hasExpired()) {
        EXPECT_FALSE(listing.TakeInto(names));
        QThread::msleep(1);
    }
    EXPECT_EQ(names, Under({"a.jpg", "b.jpg"}));
    EXPECT_FALSE(listing.TakeInto(names));
    held.Release();
    while (!listing.TakeInto(names) && !deadline.hasExpired()) QThread::msleep(1);
    EXPECT_EQ(names, Under({"a.jpg", "b.jpg", "c.jpg"}));
}

TEST_F(FolderTreeTest, AListingThatNeverEndsIsStoppedWithTheShow) {
    HeldListing held;
    held.First = {"a.jpg"};
    { FolderListing listing(held.Lister(Top()), {}); }  // returns: the listing is told to stop
    SUCCEED();
}

}  // namespace
