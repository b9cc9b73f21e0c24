/*
 * Checks how a path or web address is split into folder, file name, extension and the part behind
 * the server. A table of inputs with their expected parts is run through a new parser for each
 * row, and a second test writes twice to one parser. SetFileSpec does the splitting, and the
 * results are then read from the parser's fields.
 */
#include "template/PathParser.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* Spec;
    const char* Path;
    const char* Name;
    const char* Extension;
    const char* Url;
};

TEST(PathParser, SplitsPathsAndAddresses) {
    // The name begins after the last slash or backslash, or after the first colon if there is
    // neither: "a:b:c.txt" gives "a:" and "b:c.txt". The extension is whatever follows the last
    // dot of the whole text, so "C:\my.pics\cat" gives "pics\cat".
    const PathCase cases[] = {
        {"C:\\Pictures\\cat.jpg", "C:\\Pictures\\", "cat.jpg", "jpg", ""},
        {"cat.jpg", "", "cat.jpg", "jpg", ""},
        {"C:cat.jpg", "C:", "cat.jpg", "jpg", ""},
        {"C:\\Pictures\\", "C:\\Pictures\\", "", "", ""},
        {"C:\\my.pics\\cat", "C:\\my.pics\\", "cat", "pics\\cat", ""},
        {"pics/sub\\cat.gif", "pics/sub\\", "cat.gif", "gif", ""},
        {"//server/dir/a.gif", "//server/dir/", "a.gif", "gif", "dir/a.gif"},
        {"//server", "//", "server", "", ""},
        {"cat.", "", "cat.", "", ""},
        {"", "", "", "", ""},
        {"C:", "C:", "", "", ""},
        {"/home/ann/Pictures/cat.jpeg", "/home/ann/Pictures/", "cat.jpeg", "jpeg", ""},
        {"/home/ann/.hidden", "/home/ann/", ".hidden", "hidden", ""},
        {"http://example.org/fw/fw.html", "http://example.org/fw/", "fw.html", "html", "fw/fw.html"},
        {"a:b:c.txt", "a:", "b:c.txt", "txt", ""},
    };
    for (const auto& c : cases) {
        PathParser parser;
        parser.SetFileSpec(QString::fromLatin1(c.Spec));
        EXPECT_EQ(parser.FileSpec(), c.Spec);
        EXPECT_EQ(parser.FilePath, c.Path) << "FilePath of " << c.Spec;
        EXPECT_EQ(parser.FileName, c.Name) << "FileName of " << c.Spec;
        EXPECT_EQ(parser.FileExtension, c.Extension) << "FileExtension of " << c.Spec;
        EXPECT_EQ(parser.FileURL, c.Url) << "FileURL of " << c.Spec;
    }
}

TEST(PathParser, NewInstanceIsEmptyAndEachWriteStartsAfresh) {
    PathParser parser;
    EXPECT_EQ(parser.FileSpec(), "");
    EXPECT_EQ(parser.FileName, "");
    parser.SetFileSpec(QStringLiteral("//server/dir/a.gif"));
    // The second text has no folder, extension or server, so anything left of the first would show
    // up in the fields below.
    parser.SetFileSpec(QStringLiteral("b"));
    EXPECT_EQ(parser.FilePath, "");
    EXPECT_EQ(parser.FileName, "b");
    EXPECT_EQ(parser.FileExtension, "");
    EXPECT_EQ(parser.FileURL, "");
}

}  // namespace
