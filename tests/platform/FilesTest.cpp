#include "platform/Files.h"

#include "TestSupport.h"
#include "platform/PlatformError.h"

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
    QFile::link(folder + "/nowhere", folder + "/dangling.jpg");
    QFile::link(folder + "/a.jpg", folder + "/link.jpg");

    EXPECT_EQ(Files::ListFiles(folder, QStringLiteral("*.jpg")),
              (QStringList{"a.jpg", "b.JPG", "C.Jpg", "link.jpg"}));
    EXPECT_EQ(Files::ListFiles(folder, QStringLiteral("*.TXT")), QStringList{"notes.txt"});
    EXPECT_EQ(Files::ListFiles(folder + "/", QStringLiteral("?.jpg")), (QStringList{"a.jpg", "b.JPG", "C.Jpg"}));
    EXPECT_TRUE(Files::ListFiles(folder, QStringLiteral("*.gif")).isEmpty());
}

TEST_F(FilesTest, NamesThatAreNotUtf8AreCountedNotLost) {
    // Such a name cannot be held as text: the listing cannot give it, the count says it is there.
    const QString folder = TempPath(QStringLiteral("pics"));
    QDir().mkpath(folder);
    const QByteArray raw = QFile::encodeName(folder) + '/';
    for (const QByteArray& name : {QByteArray("\xff\xfe" "bad.jpg"), QByteArray("caf\xe9.BMP"), QByteArray("good.jpg"),
                                  QByteArray("\xffnotes.txt"), QByteArray(".\xffhidden.jpg")}) {
        FILE* file = std::fopen((raw + name).constData(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    ASSERT_EQ(::mkdir((raw + "\xff" "folder.jpg").constData(), 0700), 0);
    const QStringList patterns{"*.gif", "*.jpg", "*.bmp", "*.jpeg"};
    EXPECT_EQ(Files::ListFiles(folder, QStringLiteral("*.jpg")), QStringList{"good.jpg"});
    EXPECT_EQ(Files::CountUnlistableNames(folder, patterns), 2);
    EXPECT_EQ(Files::CountUnlistableNames(folder, {"*.png"}), 0);
    EXPECT_EQ(Files::CountUnlistableNames(TempPath("nope"), patterns), 0);
}

TEST_F(FilesTest, SameFileFollowsLinksAndPaths) {
    WriteFile(TempPath("a"), "a");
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

}  // namespace
