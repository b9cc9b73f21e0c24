// The private folder of the show's temporary files, where someone else got to its usual name first.
#include "platform/TempFolder.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TempFolderTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        SavedRuntime = qgetenv("XDG_RUNTIME_DIR");
        SavedTmp = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        QDir().mkpath(TempPath("tmp"));
        qputenv("TMPDIR", QFile::encodeName(TempPath("tmp")));
    }
    void TearDown() override {
        qputenv("XDG_RUNTIME_DIR", SavedRuntime);
        if (SavedTmp.isNull()) qunsetenv("TMPDIR"); else qputenv("TMPDIR", SavedTmp);
        IsolatedTest::TearDown();
    }
    // The folder the show gets, and what it said on stderr meanwhile.
    QString Folder(QString* said) {
        std::fflush(stderr);
        const int saved = ::dup(2);
        const QByteArray log = QFile::encodeName(TempPath("stderr"));
        const int file = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, 2);
        ::close(file);
        QString folder;
        try {
            folder = TempFolder::PrivateFolder();
        } catch (...) {
            std::fflush(stderr);
            ::dup2(saved, 2);
            ::close(saved);
            throw;
        }
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        *said = QString::fromLocal8Bit(ReadFile(TempPath("stderr")));
        return folder;
    }
    static bool Private(const QString& folder) {
        struct stat info {};
        return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
               info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
    }
    QString Usual() const { return TempPath("tmp") + QStringLiteral("/glimmerhaven-%1").arg(::geteuid()); }
    QByteArray SavedRuntime, SavedTmp;
};

TEST_F(TempFolderTest, TheUsualNameIsUsedWhenItIsFree) {
    QString said;
    EXPECT_EQ(Folder(&said), Usual());
    EXPECT_TRUE(Private(Usual()));
    EXPECT_EQ(said, QString());
}

TEST_F(TempFolderTest, ANamePlantedBySomeoneElseIsLeftAloneForAFolderOfARandomName) {
    // Another user cannot be played in a test run by one user; a folder open to everyone, a link
    // to an open folder and a plain file stand for what such a user leaves there.
    struct Case {
        const char* Name;
        std::function<void()> Plant;
        const char* Reason;
    };
    const Case cases[] = {
        {"an open folder", [this] { QDir().mkdir(Usual()); ::chmod(QFile::encodeName(Usual()).constData(), 0777); },
         "others can enter it"},
        {"a link", [this] { QDir().mkpath(TempPath("theirs")); QFile::link(TempPath("theirs"), Usual()); }, "it is not a folder"},
        {"a file", [this] { WriteFile(Usual(), "planted"); }, "it is not a folder"},
    };
    QString first;
    for (const Case& c : cases) {
        QFile::remove(Usual());
        QDir(Usual()).removeRecursively();
        c.Plant();
        QString said;
        const QString folder = Folder(&said);
        EXPECT_NE(folder, Usual()) << c.Name;
        EXPECT_TRUE(folder.startsWith(Usual() + "-")) << c.Name << ": " << folder.toStdString();
        EXPECT_TRUE(Private(folder)) << c.Name;
        // Said once, when the folder is made; the same folder serves the rest of the run.
        if (first.isEmpty()) {
            first = folder;
            EXPECT_EQ(said, "glimmerhaven: " + Usual() + " cannot be used (" + c.Reason + "); using " + folder + " instead\n");
        } else {
            EXPECT_EQ(folder, first) << c.Name;
        }
    }
    EXPECT_EQ(ReadFile(Usual()), "planted");
    // The folder of a random name is this process's alone and goes with it, whatever is in it;
    // what the other user planted stays.
    WriteFile(first + "/Glimmerhaven.pic", "x");
    WriteFile(first + "/show-x11_0.lock", "");
    TempFolder::RemoveOwnFolder();
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(ReadFile(Usual()), "planted");
}

TEST_F(TempFolderTest, TheShowsFilesAndNothingElseAreRemoved) {
    QString said;
    const QString folder = Folder(&said);
    for (const char* name : {"Glimmerhaven.pic", "Glimmerhaven.wav", "Glimmerhaven.mp3", "show-x11.lock", "Other.pic"})
        WriteFile(folder + "/" + name, "x");
    TempFolder::RemoveShowFiles();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"Other.pic", "show-x11.lock"}));
}

}  // namespace
