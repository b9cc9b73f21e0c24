#pragma once

#include "widgets/FocusList.h"
#include <QString>
#include <QStringList>

// A file list: the ordinary, non-hidden files of one folder that match its pattern
// ("*.jpg;*.gif", letters compared without regard to case), in name order. Choosing a file,
// by mouse or keyboard, announces Click; a double click also announces DblClick.
class FileList : public FocusList {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    QString Path() const { return Folder; }
    // Lists folder; a folder that cannot be read lists nothing.
    void SetPath(const QString& folder);

    QString Pattern() const { return Patterns.join(QLatin1Char(';')); }
    void SetPattern(const QString& pattern);

    // The chosen file's name without folder, "" when none is chosen.
    QString FileName() const;
    // Chooses a listed file as a click would; a name not listed is ignored.
    void ClickFile(const QString& name);

    // The names listed now.
    QStringList Names() const;

signals:
    void Click();
    void DblClick();

private:
    void Fill();

    QString Folder;
    QStringList Patterns;
    bool Filling = false;
    bool PressedChosen = false;
};
