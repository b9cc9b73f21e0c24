/*
 * Holds a template's rows for a table view and carries out the edits on them. The commands count
 * rows from 1 while Rows and the model indexes count from 0, so a command for row s works on
 * Rows[s - 1] and RowsChanged makes the same shift for the view. Edits that change the number of
 * rows run between the model's begin and end calls; edits that only move contents report the
 * touched range through dataChanged.
 */
#include "template/TemplateItemList.h"

#include <utility>

namespace {

const char* const Captions[TemplateItemList::ColumnCount] = {"Images", "Sounds", "Dissolves", "Comments"};

}  // namespace

TemplateItemList::TemplateItemList(QObject* parent) : QAbstractTableModel(parent) {}

// Needs a row from 1 to Count(); the number is used as given.
void TemplateItemList::SetRow(int row, const TemplateItem& item) {
    Rows[row - 1] = item;
    RowsChanged(row, row);
}

QStringList TemplateItemList::lstImagePath() const {
    QStringList paths;
    for (const TemplateItem& item : Rows) paths.append(item.ImagePath);
    return paths;
}

QStringList TemplateItemList::lstSoundPath() const {
    QStringList paths;
    for (const TemplateItem& item : Rows) paths.append(item.SoundPath);
    return paths;
}

int TemplateItemList::AddEmptyItem() {
    const int n = Count();
    // The old count is also the index of the new last row, and views must hear of it before Rows
    // grows.
    beginInsertRows({}, n, n);
    Rows.append(TemplateItem{});
    endInsertRows();
    return Count();
}

void TemplateItemList::ClearItems() {
    // Rows removed rather than the model reset: the list view keeps its column widths.
    if (Rows.isEmpty()) return;
    beginRemoveRows({}, 0, Count() - 1);
    Rows.clear();
    endRemoveRows();
}

bool TemplateItemList::RemoveEmptyItems() {
    bool removed = false;
    for (int i = 0; i < Count();) {
        // A row holding only a dissolve or a comment goes too, although IsEmptyRow does not count
        // it as empty.
        if (Rows[i].ImageName.isEmpty() && Rows[i].SoundName.isEmpty()) {
            beginRemoveRows({}, i, i);
            Rows.removeAt(i);
            endRemoveRows();
            removed = true;
        } else {
            // Advances only past a kept row: after a removal the next row has slid into index i.
            ++i;
        }
    }
    return removed;
}

bool TemplateItemList::InsertEmpty(int s) {
    if (s < 1 || s > Count()) return false;
    // The new row is added at the end and the rows from s on are copied down one by one, so the
    // selected row keeps its place and becomes the inserted one.
    AddEmptyItem();
    // Runs from the end so that no row is overwritten before it is copied: A, B, C with s = 2
    // becomes A, B, B, C, and row 2 is then blanked.
    for (int i = Count(); i >= s + 1; --i) Rows[i - 1] = Rows[i - 2];
    Rows[s - 1] = TemplateItem{};
    Rows[s - 1].ImagePath = Rows[s - 1].SoundPath = QStringLiteral("*");
    RowsChanged(s, Count());
    return true;
}

bool TemplateItemList::Delete(int s) {
    const int n = Count();
    // The last remaining row is never deleted; an empty list fails the range test.
    if (n == 1 || s < 1 || s > n) return false;
    // With A, B, C and s = 2 this gives A, C, C, and the spare last row is then removed.
    for (int i = s; i <= n - 1; ++i) Rows[i - 1] = Rows[i];
    RowsChanged(s, n);
    beginRemoveRows({}, n - 1, n - 1);
    Rows.removeLast();
    endRemoveRows();
    return true;
}

bool TemplateItemList::MoveUp(int s) {
    if (s <= 1 || s > Count()) return false;
    std::swap(Rows[s - 2], Rows[s - 1]);
    RowsChanged(s - 1, s);
    return true;
}

bool TemplateItemList::MoveDown(int s) {
    if (s < 1 || s >= Count()) return false;
    std::swap(Rows[s - 1], Rows[s]);
    RowsChanged(s, s + 1);
    return true;
}

void TemplateItemList::Clear() {
    ClearItems();
    AddEmptyItem();
}

bool TemplateItemList::IsEmptyRow(const TemplateItem& item) {
    return item.ImageName.isEmpty() && item.SoundName.isEmpty() && item.Dissolve.isEmpty() && item.Comment.isEmpty();
}

// A valid parent is a cell, and cells of a table have no children.
int TemplateItemList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

int TemplateItemList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TemplateItemList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    const TemplateItem& item = Rows[index.row()];
    if (role == Qt::ToolTipRole) {
        // The name decides, so the "*" path of an inserted row never shows as a tip.
        if (index.column() == 0 && !item.ImageName.isEmpty()) return item.ImagePath;
        if (index.column() == 1 && !item.SoundName.isEmpty()) return item.SoundPath;
        return {};
    }
    switch (index.column()) {
        case 0: return item.ImageName;
        case 1: return item.SoundName;
        case 2: return item.Dissolve;
        case 3: return item.Comment;
        default: return {};
    }
}

QVariant TemplateItemList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) return {};
    return QString::fromLatin1(Captions[section]);
}

void TemplateItemList::RowsChanged(int first, int last) {
    emit dataChanged(index(first - 1, 0), index(last - 1, ColumnCount - 1));
}
