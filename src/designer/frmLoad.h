#pragma once

#include <QDialog>
#include <QString>

class FileList;
class FolderList;
class QPushButton;

// "Template Load": picks a template file. Selection and SelectionPath keep their values after the
// dialog closes and into its next opening; the designer reads them.
class frmLoad : public QDialog {
    Q_OBJECT
public:
    explicit frmLoad(QWidget* parent = nullptr);

    // Shows the dialog modally and returns when it has closed.
    void ShowModal();

    QString Selection;      // the chosen template's full path; "" after Cancel
    QString SelectionPath;  // its folder, with one trailing separator

    FolderList* Dir1;
    FileList* File1;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    // Escape and the window's close control mean Cancel.
    void reject() override;

private:
    void File1_Click();
};
