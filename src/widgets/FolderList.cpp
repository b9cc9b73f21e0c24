#include "widgets/FolderList.h"

#include "core/PlatformError.h"
#include "platform/UserFolders.h"

#include <QApplication>
#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

#include <algorithm>

FolderList::FolderList(QWidget* parent) : FocusList(parent) {
    // A new list opens on the user's pictures, where a user looks for them first.
    Current = UserFolders::PicturesFolder();
    Fill();
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { OpenRow(row(item)); });
}

void FolderList::SetPath(const QString& folder) {
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir()) throw PlatformError(QStringLiteral("Path not found: ") + folder);
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    if (clean == Current) return;
    Current = clean;
    Fill();
    emit Change();
}

bool FolderList::TrySetPath(const QString& folder) {
    try {
        SetPath(folder);
        return true;
    } catch (const PlatformError&) {
        return false;
    }
}

QString FolderList::FolderAt(int row) const { return row >= 0 && row < RowFolders.size() ? RowFolders[row] : QString(); }

void FolderList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        OpenRow(currentRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FolderList::keyboardSearch(const QString& search) {
    // Letters typed close together make one name; after a pause a new one begins.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    Typed = now - LastTyped < QApplication::keyboardInputInterval() ? Typed + search : search;
    LastTyped = now;
    const int start = currentRow() < 0 ? 0 : currentRow();
    // The same letter again moves on to the next match; a longer name may stay where it is.
    const int first = Typed.size() == 1 ? start + 1 : start;
    for (int i = 0; i < count(); ++i) {
        const int row = (first + i) % count();
        if (item(row)->text().trimmed().startsWith(Typed, Qt::CaseInsensitive)) {
            setCurrentRow(row);
            return;
        }
    }
}

void FolderList::OpenRow(int row) {
    const QString folder = FolderAt(row);
    if (folder.isEmpty()) return;
    // A folder removed since it was listed: show what is there now.
    if (!TrySetPath(folder)) Fill();
}

void FolderList::Fill() {
    clear();
    RowFolders.clear();
    // The chain from the root to the current folder, indented like a tree.
    QStringList chain;
    for (QDir dir(Current);; ) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp()) break;
    }
    int depth = 0;
    for (const QString& folder : chain) {
        const QString name = QDir(folder).isRoot() ? folder : QFileInfo(folder).fileName();
        addItem(QString(depth * 2, QLatin1Char(' ')) + name);
        RowFolders.append(folder);
        ++depth;
    }
    setCurrentRow(int(RowFolders.size()) - 1);
    // Its subfolders in name order, letter case ignored; hidden ones left out. An unreadable
    // folder simply shows none.
    QStringList subfolders = QDir(Current).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator order;
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(subfolders.begin(), subfolders.end(), [&order](const QString& a, const QString& b) { return order.compare(a, b) < 0; });
    for (const QString& name : subfolders) {
        addItem(QString(depth * 2, QLatin1Char(' ')) + name);
        RowFolders.append(QDir(Current).filePath(name));
    }
}
