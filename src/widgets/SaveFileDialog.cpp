/*
 * Turns description|pattern pairs into Qt's filter form and runs a modal save dialog from the
 * object's fields. ShowSave writes back only FileName, and only on acceptance, so a cancelled call
 * leaves the object unchanged and a later call proposes the last accepted path.
 */
#include "widgets/SaveFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

QString SaveFileDialog::DialogFilter(const QString& filter, QString* chosen, int index) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts are taken in pairs: a trailing description without a pattern is dropped, and an empty
    // filter gives no entries.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // The bracket is cut here and rebuilt from the patterns: "Text (*.txt)|*.txt;*.log"
        // becomes "Text (*.txt *.log)".
        if (open > 0) description = description.left(open).trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
        }
        entries.append(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    // An index out of range leaves chosen untouched, and ShowSave then selects no filter.
    if (chosen && index >= 1 && index <= entries.size()) *chosen = entries[index - 1];
    return entries.join(QStringLiteral(";;"));
}

bool SaveFileDialog::ShowSave(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QString chosen;
    dialog.setNameFilter(DialogFilter(Filter, &chosen, FilterIndex));
    if (!chosen.isEmpty()) dialog.selectNameFilter(chosen);
    dialog.setDefaultSuffix(DefaultExt);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(Flags & OverwritePrompt));
    if (!FileName.isEmpty()) {
        const QFileInfo proposed(FileName);
        if (proposed.isAbsolute()) dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.isAbsolute() ? proposed.fileName() : FileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FileName = dialog.selectedFiles().first();
    return true;
}
