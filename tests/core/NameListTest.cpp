// The slide table's compact list of paths: every path comes back as it went in, whatever it holds.
#include "core/NameList.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

TEST(NameListTest, EveryPathComesBackWholeWhateverItHolds) {
    const QStringList paths{
        "/home/ann/Pictures/a.jpg", "/home/ann/Pictures/b.jpg", "/home/ann/Pictures/2023/c.jpg",
        "/home/ann/Pictures/d.jpg",            // a folder seen before, after another
        "C:\\Pictures\\harbour.jpg",           // no "/": all of it is the name
        "bare.jpg", "", "/",                   // a bare name, nothing, the root
        QString::fromUtf8("/p/a\0b.jpg", 10),  // a NUL inside
        QString::fromUtf8("/Bilder/Stra\xC3\x9F" "e/\xE6\x97\xA5\xE6\x9C\xAC.jpg"),  // beyond ASCII
        "/trailing/",
    };
    NameList list;
    for (const QString& path : paths) list.append(path);
    ASSERT_EQ(list.size(), paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) EXPECT_EQ(list[i], paths[i]) << i;
    EXPECT_EQ(list, paths);
    EXPECT_EQ(list.value(-1), "");
    EXPECT_EQ(list.value(paths.size()), "");
    NameList copy;
    copy.Append("/first/", "x.jpg");
    copy.AppendAll(list);
    EXPECT_EQ(copy.size(), paths.size() + 1);
    EXPECT_EQ(copy[0], "/first/x.jpg");
    for (qsizetype i = 0; i < paths.size(); ++i) EXPECT_EQ(copy[i + 1], paths[i]) << i;
    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.value(0), "");
}

TEST(NameListTest, TwoListsHashAlikeOnlyWhenTheyHoldTheSamePaths) {
    const auto hash = [](const NameList& list) {
        QCryptographicHash h(QCryptographicHash::Sha256);
        list.AddToHash(h);
        return h.result();
    };
    NameList a, b, c, d;
    a.Append("/x/", "ab");
    a.Append("/x/", "c");
    b.append("/x/ab");
    b.append("/x/c");
    c.Append("/x/", "a");
    c.Append("/x/", "bc");
    d.Append("/x/", "c");
    d.Append("/x/", "ab");
    EXPECT_EQ(hash(a), hash(b));
    EXPECT_NE(hash(a), hash(c));
    EXPECT_NE(hash(a), hash(d));
}

TEST(NameListTest, AHundredThousandNamesCostTheirBytesAndFourMore) {
    NameList list;
    qsizetype nameBytes = 0;
    for (int i = 0; i < 100000; ++i) {
        const QByteArray name = "IMG_" + QByteArray::number(i) + ".jpg";
        nameBytes += name.size();
        list.Append(QStringLiteral("/home/ann/Pictures/%1/").arg(i / 1000), name);
    }
    list.Squeeze();
    EXPECT_EQ(list[99999], "/home/ann/Pictures/99/IMG_99999.jpg");
    EXPECT_EQ(list[1000], "/home/ann/Pictures/1/IMG_1000.jpg");
    // The names, four bytes a picture, and the hundred folders once each.
    EXPECT_LT(list.Bytes(), nameBytes + 100000 * 4 + 100 * 100);
}

}  // namespace
