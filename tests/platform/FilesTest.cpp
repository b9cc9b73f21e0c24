/*
 * Checks the Files helpers against real files, links and devices rather than mocks. The tests
 * build their inputs with WriteFile, QFile::link or raw C calls, run the helper, and judge it by
 * its return value or by reading the bytes back with ReadFile. Failures are expected as
 * PlatformError, and the listing and full-device tests also look at the text in its Description.
 * Positions differ by interface: BlockFile counts bytes from 1, CopyBytes takes offsets from 0.
 */
#include "platform/Files.h"

#include "platform/FileCopy.h"

#include "TestSupport.h"
#include "core/PlatformError.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FilesTest : public IsolatedTest {};

TEST_F(FilesTest, ListsOrdinaryFilesByCaseInsensitivePatternInNameOrder) {
    const QString folder = TempPath(QStringLiteral("pics"));
    for (const char* name : {"b.JPG", "a.jpg", "C.Jpg", ".hidden.jpg", "notes.txt", "x.jpg.bak", "jpg"})
        WriteFile(folder + "/" + name, "x");
    QDir(folder).mkdir(QStringLiteral("sub.jpg"));
    // The dangling link matches the pattern but is left out of the listing, while the link to
    // a.jpg is listed like a file; the folder sub.jpg is left out too.
    QFile::link(folder + "/nowhere", folder + "/dangling.jpg");
    QFile::link(folder + "/a.jpg", folder + "/link.jpg");

    EXPECT_EQ(Files::ListFiles(folder, QStringLiteral("*.jpg")),
              (QStringList{"a.jpg", "b.JPG", "C.Jpg", "link.jpg"}));
    EXPECT_EQ(Files::ListFiles(folder, QStringLiteral("*.TXT")), QStringList{"notes.txt"});
    // The trailing slash must not matter, and ? stands for exactly one character, so link.jpg
    // drops out.
    EXPECT_EQ(Files::ListFiles(folder + "/", QStringLiteral("?.jpg")), (QStringList{"a.jpg", "b.JPG", "C.Jpg"}));
    EXPECT_TRUE(Files::ListFiles(folder, QStringLiteral("*.gif")).isEmpty());
}

TEST_F(FilesTest, NamesThatAreNotUtf8AreCountedNotLost) {
    // Such a name cannot be held as text: the listing cannot give it, the count says it is there.
    const QString folder = TempPath(QStringLiteral("pics"));
    // fopen below creates no folders, so this one has to exist first.
    QDir().mkpath(folder);
    const QByteArray raw = QFile::encodeName(folder) + '/';
    // The first literal is split because a hex escape takes in all hex digits that follow: joined,
    // the b, a and d of "bad" would become part of \xfe.
    for (const QByteArray& name : {QByteArray("\xff\xfe" "bad.jpg"), QByteArray("caf\xe9.BMP"), QByteArray("good.jpg"),
                                  QByteArray("\xffnotes.txt"), QByteArray(".\xffhidden.jpg")}) {
        FILE* file = std::fopen((raw + name).constData(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    ASSERT_EQ(::mkdir((raw + "\xff" "folder.jpg").constData(), 0700), 0);
    const QStringList patterns{"*.gif", "*.jpg", "*.bmp", "*.jpeg"};
    EXPECT_EQ(Files::ListFiles(folder, QStringLiteral("*.jpg")), QStringList{"good.jpg"});
    // The two are the .jpg starting with \xff\xfe and caf\xe9.BMP, matched without regard to case.
    // The .txt fits no pattern, the dot file is hidden, good.jpg can be listed, and the last is a
    // folder.
    EXPECT_EQ(Files::CountUnlistableNames(folder, patterns), 2);
    EXPECT_EQ(Files::CountUnlistableNames(folder, {"*.png"}), 0);
    // A missing folder counts as 0 here, whereas ListFiles throws for one.
    EXPECT_EQ(Files::CountUnlistableNames(TempPath("nope"), patterns), 0);
}

TEST_F(FilesTest, SameFileFollowsLinksAndPaths) {
    WriteFile(TempPath("a"), "a");
    // Same content as a, so only the identity of the file can tell the two apart.
    WriteFile(TempPath("b"), "a");
    QFile::link(TempPath("a"), TempPath("soft"));
    ASSERT_EQ(::link(QFile::encodeName(TempPath("a")).constData(), QFile::encodeName(TempPath("hard")).constData()), 0);
    EXPECT_TRUE(Files::SameFile(TempPath("a"), TempPath("soft")));
    EXPECT_TRUE(Files::SameFile(TempPath("hard"), TempPath("a")));
    EXPECT_TRUE(Files::SameFile(TempPath("./a"), TempPath("a")));
    EXPECT_FALSE(Files::SameFile(TempPath("a"), TempPath("b")));
    EXPECT_FALSE(Files::SameFile(TempPath("a"), TempPath("missing")));
    EXPECT_TRUE(Files::IsSymbolicLink(TempPath("soft")));
    EXPECT_FALSE(Files::IsSymbolicLink(TempPath("hard")));
    QFile::link(TempPath("nowhere"), TempPath("dangling"));
    // The link itself is examined, not its target, so a missing target makes no difference.
    EXPECT_TRUE(Files::IsSymbolicLink(TempPath("dangling")));
}

TEST_F(FilesTest, ListingAMissingFolderFails) {
    try {
        Files::ListFiles(TempPath(QStringLiteral("nope")), QStringLiteral("*.jpg"));
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_TRUE(e.Description.startsWith("Path not found")) << e.what();
    }
}

TEST_F(FilesTest, BlocksAtOneBasedPositions) {
    const QString path = TempPath(QStringLiteral("data.bin"));
    {
        Files::BlockFile file(path, Files::BlockFile::Mode::Write);
        file.Write(1, "Hello");
        // Lands on bytes 6 to 12, right after the five of "Hello", which puts the lowercase w at
        // position 8 for the next write to replace without changing the length.
        file.Append(", world");
        file.Write(8, "W");
        file.Close();
    }
    EXPECT_EQ(ReadFile(path), "Hello, World");
    EXPECT_EQ(Files::FileLength(path), 12);
    Files::BlockFile file(path, Files::BlockFile::Mode::Read);
    EXPECT_EQ(file.Read(1, 5), "Hello");
    EXPECT_EQ(file.Read(8, 100), "World");   // short at the end
    EXPECT_EQ(file.Read(13, 4), "");         // past the end
    EXPECT_THROW(file.Read(0, 1), PlatformError);
}

TEST_F(FilesTest, ExistenceLengthAndDeletion) {
    const QString path = TempPath(QStringLiteral("f.txt"));
    EXPECT_FALSE(Files::FileExists(path));
    EXPECT_FALSE(Files::FileExists(Temp.path()));  // a folder is no file
    EXPECT_FALSE(Files::FileExists(QString()));
    EXPECT_THROW(Files::FileLength(path), PlatformError);
    EXPECT_THROW(Files::DeleteFile(path), PlatformError);
    WriteFile(path, "abc");
    EXPECT_TRUE(Files::FileExists(path));
    EXPECT_EQ(Files::FileLength(path), 3);
    Files::DeleteFile(path);
    EXPECT_FALSE(Files::FileExists(path));
    // On Linux a plain open() of a folder for reading succeeds, so the refusal has to come at
    // construction rather than from a later read.
    EXPECT_THROW(Files::BlockFile(Temp.path(), Files::BlockFile::Mode::Read), PlatformError);
}

TEST_F(FilesTest, WritingWhereNoFolderExistsFails) {
    try {
        Files::BlockFile file(TempPath(QStringLiteral("no/such/folder/out.bin")), Files::BlockFile::Mode::Write);
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_FALSE(e.Description.isEmpty());
    }
}

TEST_F(FilesTest, CopiesRangesInsideTheKernelAndThroughABuffer) {
    // 9 MB of varied bytes: more than one piece of every copy path.
    QByteArray bytes(9 * 1000 * 1000 + 17, '\0');
    // Neighbouring bytes differ (0, 30, 61, ...) and the pattern repeats only after 65536 bytes,
    // so data taken from a wrong offset shows up unless it is off by a multiple of that.
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7919) >> 8);
    WriteFile(TempPath("source"), bytes);
    // Offset, length asked for, and bytes expected to be copied.
    const std::tuple<qint64, qint64, qint64> cases[] = {
        {0, bytes.size(), bytes.size()},             // the whole file
        {1025, 5 * 1025, 5 * 1025},                  // blocks from the middle
        {bytes.size() - 100, 1000, 100},             // fewer where the source ends
        {bytes.size() + 5, 1000, 0},                 // nothing past it
    };
    for (const auto& [offset, length, expected] : cases) {
        QFile from(TempPath("source"));
        ASSERT_TRUE(from.open(QIODevice::ReadOnly));
        QFile to(TempPath("target"));
        ASSERT_TRUE(to.open(QIODevice::WriteOnly | QIODevice::Truncate));
        to.write("head");  // buffered by Qt: must land before the copy
        EXPECT_EQ(Files::CopyBytes(from, offset, to, length), expected) << offset;
        // Written straight after the copy, so it also checks that the target's position was left
        // behind the copied bytes; where nothing is copied the file reads "headtail".
        to.write("tail");
        to.close();
        EXPECT_EQ(ReadFile(TempPath("target")), "head" + bytes.mid(offset, expected) + "tail") << offset;
    }
    // A device the kernel cannot copy from goes through the buffer.
    QFile zero(QStringLiteral("/dev/zero"));
    ASSERT_TRUE(zero.open(QIODevice::ReadOnly));
    QFile to(TempPath("zeros"));
    ASSERT_TRUE(to.open(QIODevice::WriteOnly));
    // /dev/zero has no end, so the length alone must stop the copy.
    EXPECT_EQ(Files::CopyBytes(zero, 0, to, 5 << 20), 5 << 20);
    to.close();
    EXPECT_EQ(ReadFile(TempPath("zeros")), QByteArray(5 << 20, '\0'));
}

TEST_F(FilesTest, FailedCopyGivesTheSystemsReason) {
    WriteFile(TempPath("source"), QByteArray(100000, 'x'));
    QFile from(TempPath("source"));
    ASSERT_TRUE(from.open(QIODevice::ReadOnly));
    // /dev/full opens normally and fails writes with ENOSPC, so the error arises in the copy and
    // not in the open.
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    try {
        Files::CopyBytes(from, 0, full, 100000);
        ADD_FAILURE() << "a copy onto a full device succeeded";
    } catch (const PlatformError& e) {
        // The message names the target, the side that failed, followed by the system's own text
        // for the error.
        EXPECT_EQ(e.Description, "Cannot write /dev/full: No space left on device");
    }
}

}  // namespace
