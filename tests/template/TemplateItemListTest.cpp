// The designer's item list on its own: rows with their paths, moved together by every command.
#include "template/TemplateItemList.h"

#include <gtest/gtest.h>

namespace {

// Drives the item list through its commands and checks that the image and sound paths, kept in
// lists beside the rows, stay in step with them. Item derives each path from its name with a fixed
// prefix, so the right path of a row can be worked out again after any move. Fill sets up the
// rows, a command changes them, Images reads the names back and ExpectPathsFollowNames compares
// the paths. Rows are numbered from 1, while the path lists and the model's indexes start at 0.
TemplateItem Item(const QString& image, const QString& sound = {}) {
    TemplateItem item;
    item.ImageName = image;
    item.ImagePath = image.isEmpty() ? QString() : QStringLiteral("/pics/") + image;
    item.SoundName = sound;
    item.SoundPath = sound.isEmpty() ? QString() : QStringLiteral("/snd/") + sound;
    return item;
}

// The list from names: "" stands for an empty row.
void Fill(TemplateItemList& list, const QStringList& images) {
    // Clear would leave one empty row behind, and the filled rows would then start at 2.
    list.ClearItems();
    for (const QString& image : images) list.SetRow(list.AddEmptyItem(), Item(image));
}

// Reads names only, so a path that strayed from its row does not show here; ExpectPathsFollowNames
// finds that.
QStringList Images(const TemplateItemList& list) {
    QStringList names;
    for (int i = 1; i <= list.Count(); ++i) names << list.Row(i).ImageName;
    return names;
}

// Every row's paths are still those that belong to its names.
void ExpectPathsFollowNames(const TemplateItemList& list) {
    // The sizes are checked first because the loop indexes both lists up to Count. A failed ASSERT
    // leaves only this function, and the calling test goes on.
    ASSERT_EQ(list.lstImagePath().size(), list.Count());
    ASSERT_EQ(list.lstSoundPath().size(), list.Count());
    for (int i = 1; i <= list.Count(); ++i) {
        const TemplateItem& row = list.Row(i);
        // A row without a name is passed over, since its path may be either empty or the "*" that
        // InsertEmpty sets.
        if (!row.ImageName.isEmpty()) {
            EXPECT_EQ(list.lstImagePath()[i - 1], "/pics/" + row.ImageName);
        }
        if (!row.SoundName.isEmpty()) {
            EXPECT_EQ(list.lstSoundPath()[i - 1], "/snd/" + row.SoundName);
        }
    }
}

TEST(TemplateItemList, AddAndClear) {
    TemplateItemList list;
    EXPECT_EQ(list.AddEmptyItem(), 1);
    EXPECT_EQ(list.AddEmptyItem(), 2);
    EXPECT_EQ(list.lstImagePath(), QStringList({"", ""}));
    EXPECT_TRUE(TemplateItemList::IsEmptyRow(list.Row(2)));
    list.ClearItems();
    EXPECT_EQ(list.Count(), 0);
    // Unlike ClearItems, which leaves no rows at all, Clear leaves one empty row.
    list.Clear();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(TemplateItemList::IsEmptyRow(list.Row(1)));
}

TEST(TemplateItemList, OneEmptyRowRefusesDeleteAndMoves) {
    TemplateItemList list;
    list.AddEmptyItem();
    EXPECT_FALSE(list.Delete(1));
    EXPECT_FALSE(list.MoveUp(1));
    EXPECT_FALSE(list.MoveDown(1));
    EXPECT_EQ(list.Count(), 1);
}

TEST(TemplateItemList, CommandsMoveRowsWithTheirPaths) {
    struct Case {
        const char* what;
        std::function<bool(TemplateItemList&)> command;
        QStringList after;
    };
    const QStringList start{"a", "b", "c", ""};
    // Commands that must be refused are negated, so each entry yields true when the list behaves
    // as expected, and its rows then show that a refusal changed nothing. Row 4 of the start list
    // is the empty one: moving "c" down from 3 exchanges it with that row.
    const std::vector<Case> cases = {
        {"delete row 1 moves the rest up", [](auto& l) { return l.Delete(1); }, {"b", "c", ""}},
        {"delete the last row moves nothing", [](auto& l) { return l.Delete(4); }, {"a", "b", "c"}},
        {"delete in the middle", [](auto& l) { return l.Delete(2); }, {"a", "c", ""}},
        {"up exchanges with the row above", [](auto& l) { return l.MoveUp(3); }, {"a", "c", "b", ""}},
        {"down past the empty row", [](auto& l) { return l.MoveDown(3); }, {"a", "b", "", "c"}},
        {"up of row 1 does nothing", [](auto& l) { return !l.MoveUp(1); }, {"a", "b", "c", ""}},
        {"down of the last row does nothing", [](auto& l) { return !l.MoveDown(4); }, {"a", "b", "c", ""}},
        {"insert at 2 shifts the rest down", [](auto& l) { return l.InsertEmpty(2); }, {"a", "", "b", "c", ""}},
        {"no selection changes nothing", [](auto& l) { return !l.Delete(0) && !l.MoveUp(0) && !l.InsertEmpty(0); },
         {"a", "b", "c", ""}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh list, so no command sees the result of an earlier one.
        TemplateItemList list;
        Fill(list, start);
        EXPECT_TRUE(c.command(list)) << c.what;
        EXPECT_EQ(Images(list), c.after) << c.what;
        ExpectPathsFollowNames(list);
    }
}

TEST(TemplateItemList, InsertMarksTheNewRowsPaths) {
    TemplateItemList list;
    Fill(list, {"a", ""});
    ASSERT_TRUE(list.InsertEmpty(1));
    // Only the inserted row carries "*". The last row came from AddEmptyItem and keeps an empty
    // path, and "a" has moved to row 2 with its path.
    EXPECT_EQ(list.lstImagePath(), QStringList({"*", "/pics/a", ""}));
    EXPECT_EQ(list.lstSoundPath(), QStringList({"*", "", ""}));
    // The "*" does not count as content: the row is still empty.
    EXPECT_TRUE(TemplateItemList::IsEmptyRow(list.Row(1)));
}

TEST(TemplateItemList, RemoveEmptyItems) {
    TemplateItemList list;
    Fill(list, {"a", "", "b", ""});
    // A row with only a transition or a comment has nothing to show: it goes too.
    TemplateItem commentOnly;
    commentOnly.Comment = QStringLiteral("words");
    commentOnly.Dissolve = QStringLiteral("Normal");
    // Replaces the empty row 2, so the list holds "a", a comment alone, "b" and an empty row
    // before the sound is added as row 5.
    list.SetRow(2, commentOnly);
    list.SetRow(list.AddEmptyItem(), Item({}, QStringLiteral("s.wav")));
    EXPECT_TRUE(list.RemoveEmptyItems());
    // Rows 2 and 4 go. The sound has no image name, which is why the last entry is "" although its
    // row stays.
    EXPECT_EQ(Images(list), QStringList({"a", "b", ""}));
    // The sound row moved from 5 to 3 and is kept, because a sound alone is enough to keep a row.
    EXPECT_EQ(list.Row(3).SoundName, "s.wav");
    ExpectPathsFollowNames(list);
    // The return value tells whether anything was removed, so a second call gives false and leaves
    // the rows alone.
    EXPECT_FALSE(list.RemoveEmptyItems());
    EXPECT_EQ(list.Count(), 3);
}

TEST(TemplateItemList, ShowsFourColumns) {
    TemplateItemList list;
    TemplateItem item = Item(QStringLiteral("a.jpg"), QStringLiteral("b.wav"));
    item.Dissolve = QStringLiteral("Normal");
    item.Comment = QStringLiteral("one^two");
    list.SetRow(list.AddEmptyItem(), item);
    EXPECT_EQ(list.columnCount(), 4);
    const QStringList captions{"Images", "Sounds", "Dissolves", "Comments"};
    const QStringList shown{"a.jpg", "b.wav", "Normal", "one^two"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(list.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), captions[c]);
        // Model row 0 is list row 1. The cells show names, not paths, and the comment keeps its
        // "^" unconverted.
        EXPECT_EQ(list.data(list.index(0, c), Qt::DisplayRole).toString(), shown[c]);
    }
}

}  // namespace
