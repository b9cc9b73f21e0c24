#pragma once

#include "widgets/FocusList.h"
#include <QString>

// A folder list: the folders from the root down to the current one, then the current folder's
// own subfolders. A double click (or Enter) on an entry opens it. Every change of Path, by the
// user or by the program, is announced once by Change.
class FolderList : public FocusList {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    // The current folder, absolute, without a trailing separator (the root is "/").
    QString Path() const { return Current; }

    // Opens folder; a path that is not a folder throws PlatformError and changes nothing.
    void SetPath(const QString& folder);
    // The same where a folder that is gone is no error: false, and the list stays where it was.
    bool TrySetPath(const QString& folder);

    // The folder an entry stands for.
    QString FolderAt(int row) const;

signals:
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Typed letters jump to the next folder whose name begins with them, indentation aside.
    void keyboardSearch(const QString& search) override;

private:
    void Fill();
    void OpenRow(int row);

    QString Current;
    QStringList RowFolders;
    QString Typed;
    qint64 LastTyped = 0;
};
