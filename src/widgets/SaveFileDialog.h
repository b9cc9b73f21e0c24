#pragma once

#include <QString>

class QWidget;

// The common save-file dialog, set up the product's way: a proposed file name, a default
// extension, a filter of description|pattern pairs ("Text Files (*.txt)|*.txt|All Files (*.*)|*.*")
// with a 1-based chosen entry, and flags. ShowSave answers false when the user cancels, the
// distinct cancel result every caller tests.
class SaveFileDialog {
public:
    static constexpr int OverwritePrompt = 2;  // ask before replacing an existing file
    static constexpr int HideReadOnly = 4;     // no read-only check box (this dialog never has one)

    QString FileName;
    QString DefaultExt;
    QString Filter;
    int FilterIndex = 1;
    int Flags = 0;

    bool ShowSave(QWidget* parent);

    // The filter in the dialog's own form: "Text Files (*.txt);;All Files (*)". "*.*" means every
    // file, also those without a dot.
    static QString DialogFilter(const QString& filter, QString* chosen = nullptr, int index = 1);
};
