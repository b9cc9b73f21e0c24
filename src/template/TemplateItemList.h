#pragma once

#include "template/TemplateItem.h"

#include <QAbstractTableModel>
#include <QStringList>

// The designer's working copy of a template: one row per item with the four columns the list
// shows ("Images", "Sounds", "Dissolves", "Comments") and the two full paths behind them. Names
// and paths live in one record per row, so no operation can move one without the others.
// Rows are numbered from 1, as the commands count them.
//
// A path is a full path, "" (a row added empty) or "*" (a row made by Insert); it is read only
// when its name column is not "".
class TemplateItemList : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 4;

    explicit TemplateItemList(QObject* parent = nullptr);

    int Count() const { return int(Rows.size()); }
    const TemplateItem& Row(int row) const { return Rows[row - 1]; }
    void SetRow(int row, const TemplateItem& item);
    const TemplateItems& Items() const { return Rows; }

    // The hidden path lists: entry i - 1 belongs to row i.
    QStringList lstImagePath() const;
    QStringList lstSoundPath() const;

    // Appends a row with four empty columns and empty paths; returns the new number of rows.
    int AddEmptyItem();
    // Removes every row; adds none.
    void ClearItems();
    // Removes every row with neither image nor sound name; true when one was removed.
    bool RemoveEmptyItems();

    // The commands, for the selected row s. Each returns true when it changed the list; a row
    // number outside the list changes nothing.
    // Insert: a row at s, every row from s on moved down by one, the new row empty with "*" paths.
    bool InsertEmpty(int s);
    // Delete: the rows below s moved up by one and the last row removed; nothing with one row.
    bool Delete(int s);
    // Exchange with the row above or below; nothing at the first or last row.
    bool MoveUp(int s);
    bool MoveDown(int s);
    // Clear: one empty row remains.
    void Clear();

    // True when all four columns are "".
    static bool IsEmptyRow(const TemplateItem& item);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void RowsChanged(int first, int last);
    TemplateItems Rows;
};
