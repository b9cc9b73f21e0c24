#pragma once

#include "designer/DesignerContext.h"
#include "template/PathParser.h"
#include "template/TemplateItem.h"
#include "widgets/SaveFileDialog.h"
#include "showfile/ShowWriter.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeView;
class TemplateItemList;
class frmEdit;
class frmLoad;

// "Template Designer": the item list of one template with its sound mode, loaded from and saved
// to a template file, and written out as a self-contained show with Create.
class frmDesigner : public QDialog, private WriteProgress {
    Q_OBJECT
public:
    explicit frmDesigner(const DesignerContext& context, QWidget* parent = nullptr);
    ~frmDesigner() override;

    // Set by the caller before the window opens: the template to edit ("" for a new one).
    QString TemplateName;
    // The folder of TemplateName with a trailing separator; bare names in it are resolved there.
    QString TemplatePath;
    // Told the name the window holds when it closes: how the settings dialog learns the template
    // last saved or loaded.
    std::function<void(const QString&)> TemplateNameHandBack;

    // Sets the window up anew and shows it modally.
    void ShowModal();
    // The window's load event: the columns, one empty row, and the template named, if any.
    void Form_Load();
    // Reads TemplateName into the list; false when the user chose not to open a file that is no
    // template, which leaves the list as it was.
    bool PerformLoad();
    void UpdateThinking(int value, int maximum) override;
    // Writes the item list as a self-contained show file.
    void WriteSCR(const QString& fileName);

    bool TemplateChanged() const { return Changed; }
    TemplateItemList& Items() { return *List; }
    // The selected row, numbered from 1; 0 when none is.
    int SelectedRow() const;
    void SelectRow(int row);
    Brindlewick::SoundMode SoundMode() const;

    // The item editor and the load dialog, made on first use and kept.
    frmEdit& EditWindow();
    frmLoad& LoadWindow();

    void cmdInsert_Click();
    void cmdDelete_Click();
    void cmdMoveUp_Click();
    void cmdMoveDown_Click();
    void cmdClear_Click();
    void cmdLoad_Click();
    void cmdSave_Click();
    void cmdOk_Click();
    void cmdWriteSCR_Click();
    void Help_Click();
    void ListView1_DblClick();

    TemplateItemList* List;
    QTreeView* ListView1;
    QGroupBox* Frame1;
    QRadioButton* optSync1;
    QRadioButton* optSync2;
    QRadioButton* optAsync;
    QPushButton* cmdInsert;
    QPushButton* cmdDelete;
    QPushButton* cmdMoveUp;
    QPushButton* cmdMoveDown;
    QPushButton* cmdClear;
    QPushButton* cmdLoad;
    QPushButton* cmdSave;
    QPushButton* cmdOk;
    QPushButton* cmdWriteSCR;
    QFrame* Frame2;
    QLabel* Label1;
    QProgressBar* ProgressBar1;
    // Stops a show file being written; nothing is left of it.
    QPushButton* cmdCancelWrite;
    SaveFileDialog CommonDialog1;

    // How often the progress bar has been redrawn: a bar that did not move is not.
    int ProgressRedraws = 0;

protected:
    // The window's unload: however it closes, unsaved changes are offered for saving and the
    // template name goes back to the caller.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SizeColumns();
    // The title: the designer's name and the template's, once it has one.
    void ShowTemplateName();
    void Status(const QString& caption) override;
    void Yield() override;
    bool Cancelled() override { return CancelRequested; }
    // Unsaved changes offered for saving before they would be lost: true when the caller may go
    // on (saved, or No), false to stay as things are (Cancel, a cancelled or failed save).
    bool OfferToSave();
    // The Save command: true once the template is written.
    bool SaveTemplate();
    void EditItem();
    void SetSoundMode(Brindlewick::SoundMode mode);
    void ShowWriting(bool writing);

    DesignerContext Context;
    bool Changed = false;
    bool Writing = false;
    bool CancelRequested = false;
    PathParser Parser;
    std::unique_ptr<frmEdit> Editor;
    std::unique_ptr<frmLoad> Loader;
};
