#include "widgets/FileList.h"

#include "platform/Files.h"
#include "core/PlatformError.h"

#include <QCollator>
#include <QDir>

#include <algorithm>

FileList::FileList(QWidget* parent) : FocusList(parent), Patterns{QStringLiteral("*")} {
    setSelectionMode(QAbstractItemView::SingleSelection);
    Folder = QDir::cleanPath(QDir::currentPath());
    // The keyboard moves the choice as the mouse does; both are a click to the window. Focus
    // alone only makes an entry current without choosing it, which is no click.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!Filling && !FileName().isEmpty()) emit Click();
    });
    connect(this, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) { PressedChosen = item->isSelected(); });
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
        // A click on the file already chosen is still a click.
        if (PressedChosen) emit Click();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
    Fill();
}

void FileList::SetPath(const QString& folder) {
    Folder = QDir::cleanPath(folder);
    Fill();
}

void FileList::SetPattern(const QString& pattern) {
    Patterns.clear();
    for (const QString& part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty()) Patterns.append(part.trimmed());
    }
    Fill();
}

QString FileList::FileName() const {
    const QListWidgetItem* item = currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void FileList::ClickFile(const QString& name) {
    const QList<QListWidgetItem*> found = findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) return;
    if (found.first()->isSelected()) {
        emit Click();
    } else {
        setCurrentItem(found.first());
        found.first()->setSelected(true);
    }
}

QStringList FileList::Names() const {
    QStringList names;
    for (int i = 0; i < count(); ++i) names.append(item(i)->text());
    return names;
}

void FileList::Fill() {
    Filling = true;
    clear();
    QStringList names;
    try {
        for (const QStringList& matched : Files::ListFiles(Folder, Patterns)) names += matched;
    } catch (const PlatformError&) {
        // An unreadable or vanished folder lists nothing.
    }
    names.removeDuplicates();
    QCollator order;
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&order](const QString& a, const QString& b) { return order.compare(a, b) < 0; });
    addItems(names);
    setCurrentRow(-1);
    Filling = false;
}
