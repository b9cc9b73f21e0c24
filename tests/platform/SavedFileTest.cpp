// The one way every writer saves a file, and the one way the show opens a file to read it.
#include "platform/Files.h"

#include "TestSupport.h"
#include "core/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <sys/mount.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SavedFileTest : public IsolatedTest {
protected:
    QStringList Entries(const QString& folder) const { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System); }
};

TEST_F(SavedFileTest, ReplacesTheFileWholeKeepingItsModeAndLeavesNothingElse) {
    const QString path = TempPath("t.txt");
    WriteFile(path, "old content");
    ::chmod(QFile::encodeName(path).constData(), 0640);
    Files::ReplaceFile(path, "new");
    EXPECT_EQ(ReadFile(path), "new");
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(Temp.path()), QStringList{"t.txt"});
    // A new file gets the usual mode of a new file.
    const mode_t mask = ::umask(022);
    Files::ReplaceFile(TempPath("new.txt"), "x");
    ::umask(mask);
    ::stat(QFile::encodeName(TempPath("new.txt")).constData(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(SavedFileTest, ASaveThroughALinkReplacesWhatItLeadsToAndKeepsTheLink) {
    WriteFile(TempPath("real.txt"), "old");
    ASSERT_EQ(::symlink("real.txt", QFile::encodeName(TempPath("link.txt")).constData()), 0);
    Files::ReplaceFile(TempPath("link.txt"), "new");
    EXPECT_TRUE(QFileInfo(TempPath("link.txt")).isSymLink());
    EXPECT_EQ(ReadFile(TempPath("real.txt")), "new");
}

// A save given up, or killed half-way (the settings dialog's Done once left a lock file), leaves
// the old file and nothing else.
TEST_F(SavedFileTest, NotCommittedOrKilledLeavesTheOldFileAndNoTemporary) {
    WriteFile(TempPath("t.txt"), "old");
    {
        Files::SavedFile file(TempPath("t.txt"));
        file.Write("half of it");
    }
    EXPECT_EQ(ReadFile(TempPath("t.txt")), "old");
    EXPECT_EQ(Entries(Temp.path()), QStringList{"t.txt"});
    const pid_t child = ::fork();
    if (child == 0) {
        Files::SavedFile file(TempPath("t.txt"));
        file.Write(QByteArray(1 << 20, 'n'));
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadFile(TempPath("t.txt")), "old");
    EXPECT_EQ(Entries(Temp.path()), QStringList{"t.txt"});
}

// The designer's Save over a template on a full disk once left it empty without a word.
TEST_F(SavedFileTest, AFullDiskKeepsTheOldFileAndSaysWhyNamingIt) {
    const QString small = TempPath("small");
    QDir().mkpath(small);
    if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QByteArray old = "SOUNDSYNC=1\r\n\r\nIMAGE=a.jpg\r\n";
    WriteFile(small + "/t.txt", old);
    // Fill what is left, then each case of a save that cannot fit.
    QFile filler(small + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    while (filler.write(QByteArray(4096, 'f')) == 4096 && filler.flush()) {
    }
    filler.close();
    for (const qsizetype size : {qsizetype(100), qsizetype(300000)}) {
        try {
            Files::ReplaceFile(small + "/t.txt", QByteArray(size, 'n'));
            ADD_FAILURE() << "a save onto a full disk succeeded";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.Description, "Cannot write " + small + "/t.txt: No space left on device") << size;
        }
        EXPECT_EQ(ReadFile(small + "/t.txt"), old);
        EXPECT_EQ(Entries(small), (QStringList{"filler", "t.txt"}));
    }
    ::umount(QFile::encodeName(small).constData());
}

TEST_F(SavedFileTest, WhatCannotBeSavedSaysWhy) {
    QDir().mkpath(TempPath("folder"));
    const struct {
        QString Path;
        QString Starts;
    } cases[] = {
        {TempPath("folder"), "Path is a folder: " + TempPath("folder")},
        {TempPath("no/such/t.txt"), "Cannot create " + TempPath("no/such/t.txt") + ": No such file or directory"},
        {"/dev/null", "Not an ordinary file: /dev/null"},
    };
    for (const auto& c : cases) {
        try {
            Files::ReplaceFile(c.Path, "x");
            ADD_FAILURE() << c.Path.toStdString();
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.Description, c.Starts);
        }
    }
}

// The show's reads open without waiting and only ordinary files: a FIFO with no writer would
// otherwise keep open() waiting for ever.
TEST_F(SavedFileTest, OpeningToReadNeverWaitsAndTakesOnlyOrdinaryFiles) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(TempPath("fifo")).constData(), 0600), 0);
    WriteFile(TempPath("picture.jpg"), "bytes");
    ASSERT_EQ(::symlink("picture.jpg", QFile::encodeName(TempPath("link.jpg")).constData()), 0);
    const struct {
        QString Path;
        QString Error;
    } cases[] = {
        {TempPath("fifo"), "Not an ordinary file: " + TempPath("fifo")},
        {"/dev/zero", "Not an ordinary file: /dev/zero"},
        {Temp.path(), "Path is a folder: " + Temp.path()},
        {TempPath("missing"), "File not found: " + TempPath("missing")},
        {TempPath("link.jpg"), ""},  // a link to a picture still works
    };
    for (const auto& c : cases) {
        try {
            const int descriptor = Files::OpenToRead(c.Path);
            char bytes[8] = {};
            EXPECT_EQ(::read(descriptor, bytes, sizeof bytes), 5);
            ::close(descriptor);
            EXPECT_TRUE(c.Error.isEmpty()) << c.Path.toStdString();
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.Description, c.Error);
        }
    }
    // Every reader of blocks goes the same way.
    EXPECT_THROW(Files::ReadWholeFile(TempPath("fifo")), PlatformError);
    EXPECT_EQ(Files::ReadWholeFile(TempPath("link.jpg")), "bytes");
}

}  // namespace
