/*
 * Runs a modal window that edits one template as a list of rows and a sound mode. ShowModal shows
 * the window, then Form_Load resets it and reads a named template through PerformLoad; after that
 * the buttons change the list or pass a row to the item editor. The Changed flag ties these steps
 * together: edits set it, a load or save that goes through clears it, and OfferToSave consults it
 * before a clear, a load or a close. Closing runs through done, which refuses while a show file is
 * being written.
 */
#include "designer/frmDesigner.h"

#include "widgets/Messages.h"
#include "template/TemplateDesignerReader.h"
#include "template/TemplateItemList.h"
#include "template/TemplateWriter.h"
#include "designer/frmEdit.h"
#include "designer/frmLoad.h"
#include "platform/Files.h"
#include "widgets/CommandButton.h"
#include "widgets/FileList.h"
#include "widgets/FolderList.h"
#include "widgets/MessageBox.h"
#include "core/SharedRoutines.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Template Designer");

// Shared by loading and saving: PerformLoad appends its own question, SaveTemplate shows the text
// as it stands.
QString NotATemplateWarning(const QString& file) {
    return file + QStringLiteral(" does not look like a Glimmerhaven template; saving will replace it.");
}

// A file there that holds something other than a template.
bool HoldsSomethingElse(const QString& file, const Brindlewick::DissolveTable& names) {
    if (!Files::FileExists(file)) return false;
    try {
        // Uses the same reader as a load and keeps only its verdict; the items and the sound mode
        // it read are dropped.
        return ReadDesignerTemplateFile(file, QString(), Brindlewick::SoundMode::Sync1, names).NotATemplate;
    } catch (const PlatformError&) {
        return false;  // unreadable: the save itself says why, if it fails
    }
}

}  // namespace

// Members are initialised in the order the class declares them, so Frame1 and Frame2 must stay
// declared before the controls that take them as parent. Context is a copy, but its references
// still point at the caller's state.
frmDesigner::frmDesigner(const DesignerContext& context, QWidget* parent)
    : QDialog(parent), List(new TemplateItemList(this)), ListView1(new QTreeView(this)),
      Frame1(new QGroupBox(QStringLiteral("Sound Mode"), this)), optSync1(new QRadioButton(QStringLiteral("Sync&1"), Frame1)),
      optSync2(new QRadioButton(QStringLiteral("Sync&2"), Frame1)), optAsync(new QRadioButton(QStringLiteral("&Async"), Frame1)),
      cmdInsert(CommandButton("&Insert", "Insert An Item", this)), cmdDelete(CommandButton("&Delete", "Delete An Item", this)),
      cmdMoveUp(CommandButton("&Up", "Move Item Up", this)), cmdMoveDown(CommandButton("D&own", "Move Item Down", this)),
      cmdClear(CommandButton("Cl&ear", "Clear All Items", this)), cmdLoad(CommandButton("&Load", "Load Template", this)),
      cmdSave(CommandButton("&Save", "Save Template", this)), cmdOk(CommandButton("E&xit", nullptr, this)),
      cmdWriteSCR(CommandButton("C&reate", nullptr, this)), Frame2(new QFrame(this)), Label1(new QLabel(Frame2)),
      ProgressBar1(new QProgressBar(Frame2)), cmdCancelWrite(CommandButton("&Cancel", "Stop Writing", Frame2)),
      Context(context) {
    setWindowTitle(Caption);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    // The action sits directly on the bar, so choosing Help acts at once and no menu drops down.
    connect(menu->addAction(QStringLiteral("&Help")), &QAction::triggered, this, &frmDesigner::Help_Click);
    layout->setMenuBar(menu);

    ListView1->setModel(List);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter sees the list's key presses before the list does, which lets eventFilter take
    // Enter for itself.
    ListView1->installEventFilter(this);
    connect(ListView1, &QTreeView::doubleClicked, this, &frmDesigner::ListView1_DblClick);

    // The progress frame takes the list's place while a show file is written.
    Frame2->setFrameShape(QFrame::StyledPanel);
    auto* progress = new QVBoxLayout(Frame2);
    progress->addStretch();
    progress->addWidget(Label1);
    // UpdateThinking sets whole percents, so the bar runs from 0 to 100 whatever the size of the
    // job.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    progress->addWidget(ProgressBar1);
    progress->addWidget(cmdCancelWrite, 0, Qt::AlignRight);
    progress->addStretch();
    // The click only raises a flag. It can arrive during a write because Yield processes events,
    // and the writer learns of it by asking Cancelled.
    connect(cmdCancelWrite, &QPushButton::clicked, this, [this] { CancelRequested = true; });

    // Radio buttons under one parent exclude each other, so sharing Frame1 is what keeps two modes
    // from being chosen together.
    auto* modes = new QVBoxLayout(Frame1);
    modes->addWidget(optSync1);
    modes->addWidget(optSync2);
    modes->addWidget(optAsync);

    auto* side = new QVBoxLayout();
    for (QPushButton* button : {cmdInsert, cmdDelete, cmdMoveUp, cmdMoveDown, cmdClear}) side->addWidget(button);
    side->addSpacing(12);
    side->addWidget(Frame1);
    side->addStretch();

    auto* middle = new QHBoxLayout();
    middle->addWidget(ListView1, 1);
    // ShowWriting shows either this frame or the list and hides the other. A hidden widget takes
    // no room in a layout, so the visible one gets the whole area.
    middle->addWidget(Frame2, 1);
    middle->addLayout(side);
    layout->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout();
    bottom->addWidget(cmdLoad);
    bottom->addWidget(cmdSave);
    bottom->addWidget(cmdWriteSCR);
    bottom->addStretch();
    bottom->addWidget(cmdOk);
    layout->addLayout(bottom);
    // The keyboard follows the layout: the list, its commands, the sound mode, then the row below.
    const QList<QWidget*> order{ListView1, cmdInsert, cmdDelete, cmdMoveUp, cmdMoveDown, cmdClear, optSync1, optSync2,
                                optAsync, cmdLoad, cmdSave, cmdWriteSCR, cmdOk};
    // Each call places one control right after its predecessor, so the pairs have to be linked
    // from front to back.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    const int em = fontMetrics().averageCharWidth();
    // Measured in characters and lines so that the window grows with the font: an average
    // character 7 pixels wide gives a width of 770.
    resize(em * 110, fontMetrics().lineSpacing() * 30);

    connect(cmdInsert, &QPushButton::clicked, this, &frmDesigner::cmdInsert_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmDesigner::cmdDelete_Click);
    connect(cmdMoveUp, &QPushButton::clicked, this, &frmDesigner::cmdMoveUp_Click);
    connect(cmdMoveDown, &QPushButton::clicked, this, &frmDesigner::cmdMoveDown_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmDesigner::cmdClear_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmDesigner::cmdLoad_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmDesigner::cmdSave_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmDesigner::cmdOk_Click);
    connect(cmdWriteSCR, &QPushButton::clicked, this, &frmDesigner::cmdWriteSCR_Click);
}

// Defined here, where frmEdit and frmLoad are complete types; the header only declares them, and
// unique_ptr needs the full type to delete its object.
frmDesigner::~frmDesigner() = default;

void frmDesigner::ShowModal() {
    // On the screen before the template is read, so that what the reading has to say stands over
    // this window rather than wherever a window without a place would go.
    show();
    Form_Load();
    // Blocks until the dialog has finished; by then done has handed the template name back.
    exec();
}

void frmDesigner::Form_Load() {
    setWindowTitle(Caption);
    ShowWriting(false);
    ProgressBar1->setValue(0);
    SizeColumns();
    List->ClearItems();
    List->AddEmptyItem();
    // This has to precede PerformLoad, which passes the mode of the buttons to the reader.
    SetSoundMode(Brindlewick::SoundMode::Sync1);
    Changed = false;
    Parser.SetFileSpec(TemplateName);
    if (!Parser.FileName.isEmpty()) {
        // The folder is taken from the name itself and replaces whatever the caller left in
        // TemplatePath.
        TemplatePath = Parser.FilePath;
        if (PerformLoad()) {
            List->AddEmptyItem();
        } else {
            // Not opened: a new template, which names nothing yet.
            TemplateName.clear();
            TemplatePath.clear();
        }
    }
    SelectRow(1);
}

// The result says whether to go on, not whether the file could be read: a read error is shown,
// leaves one empty row and still returns true. Changed is not touched here, so the callers clear
// it.
bool frmDesigner::PerformLoad() {
    try {
        const DesignerTemplate read = ReadDesignerTemplateFile(TemplateName, TemplatePath, SoundMode(), Context.Names);
        // A README or a picture opens as nothing, and the user hears why first: OK opens it (a
        // Save replaces it), Cancel leaves things as they were.
        if (read.NotATemplate &&
            MsgBox(this, NotATemplateWarning(TemplateName) + QStringLiteral("\n\nOpen it anyway?"), MsgButtons::OkCancel,
                   MsgIcon::Warning, QString::fromLatin1(Brindlewick::AppTitle)) != MsgResult::Ok)
            return false;
        // The file has been read and accepted by now, which is why a refusal above leaves the old
        // rows in place.
        List->ClearItems();
        SetSoundMode(read.SoundMode);
        // AddEmptyItem returns the number of the row it made, and SetRow fills that row, so the
        // items are added in the order they were read.
        for (const TemplateItem& item : read.Items) List->SetRow(List->AddEmptyItem(), item);
        ShowTemplateName();
        const QString cut = CutCommentsNote(read);
        if (!cut.isEmpty()) MsgBox(this, cut, MsgButtons::Ok, MsgIcon::None, QString::fromLatin1(Brindlewick::AppTitle));
    } catch (const PlatformError& error) {
        List->ClearItems();
        ShowErrorMessage(this, error.Description);
        setWindowTitle(Caption);
        List->AddEmptyItem();
    }
    return true;
}

void frmDesigner::ShowTemplateName() {
    setWindowTitle(TemplateName.isEmpty() ? Caption : Caption + QStringLiteral(" - ") + TemplateName);
}

void frmDesigner::SizeColumns() {
    // The columns share the list's width as it is now: 15 %, 15 %, 15 % and the rest.
    const int width = ListView1->viewport()->width();
    // One share for each column, so ColumnCount may not exceed four. Whole-number division drops
    // fractions: a width of 770 gives 115, 115, 115 and 423, two pixels short of the full width.
    const int percent[] = {15, 15, 15, 55};
    for (int column = 0; column < TemplateItemList::ColumnCount; ++column)
        ListView1->header()->resizeSection(column, width * percent[column] / 100);
}

void frmDesigner::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only now has the list its real width.
    SizeColumns();
}

int frmDesigner::SelectedRow() const {
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    // Qt counts rows from 0 and this window from 1, so the first row gives 0 + 1 = 1 and 0 stays
    // free to mean no selection.
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void frmDesigner::SelectRow(int row) {
    // A row outside the list is ignored and the selection stays, so callers can ask for row 1
    // without checking that the list has one.
    if (row < 1 || row > List->Count()) return;
    // Setting the current index, not just the selection, also moves the keyboard position, so the
    // arrow keys go on from this row.
    ListView1->selectionModel()->setCurrentIndex(List->index(row - 1, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// None has no button: SetSoundMode turns it into Sync1, and this method falls back to Sync1 too,
// so it never returns None.
Brindlewick::SoundMode frmDesigner::SoundMode() const {
    if (optAsync->isChecked()) return Brindlewick::SoundMode::Async;
    if (optSync2->isChecked()) return Brindlewick::SoundMode::Sync2;
    return Brindlewick::SoundMode::Sync1;
}

void frmDesigner::SetSoundMode(Brindlewick::SoundMode mode) {
    (mode == Brindlewick::SoundMode::Async ? optAsync : mode == Brindlewick::SoundMode::Sync2 ? optSync2 : optSync1)->setChecked(true);
}

frmEdit& frmDesigner::EditWindow() {
    // The window is both parent and owner. The unique_ptr members are destroyed before the QObject
    // base deletes its children, and a destroyed child leaves its parent's list, so nothing is
    // deleted twice.
    if (!Editor) Editor = std::make_unique<frmEdit>(Context, this);
    return *Editor;
}

frmLoad& frmDesigner::LoadWindow() {
    if (!Loader) Loader = std::make_unique<frmLoad>(this);
    return *Loader;
}

void frmDesigner::cmdInsert_Click() {
    const int s = SelectedRow();
    if (!List->InsertEmpty(s)) return;
    EditItem();
    // Set whatever was picked in the editor, because the new row is itself a change.
    Changed = true;
}

void frmDesigner::cmdDelete_Click() {
    if (List->Delete(SelectedRow())) Changed = true;
}

void frmDesigner::cmdMoveUp_Click() {
    const int s = SelectedRow();
    if (!List->MoveUp(s)) return;
    // The selection follows the item: row 3 moved up is now row 2, so pressing the button again
    // moves the same item further.
    SelectRow(s - 1);
    Changed = true;
}

void frmDesigner::cmdMoveDown_Click() {
    const int s = SelectedRow();
    if (!List->MoveDown(s)) return;
    SelectRow(s + 1);
    Changed = true;
}

void frmDesigner::cmdClear_Click() {
    if (!OfferToSave()) return;
    List->Clear();
    SelectRow(1);
    // The template keeps its name after a clear, so the emptied list counts as an unsaved edit of
    // it.
    Changed = true;
}

void frmDesigner::ListView1_DblClick() { EditItem(); }

// The item editing hand-off: the selected row into the editor, and back exactly the parts the
// editor reports as touched.
void frmDesigner::EditItem() {
    const int row = SelectedRow();
    if (row == 0) return;
    frmEdit& edit = EditWindow();
    // The editor is reused from one item to the next, so it is set up anew before the folders and
    // the row's values go in.
    edit.Form_Load();
    const TemplateItem before = List->Row(row);
    // A file still there opens its folder in the editor; errors leave the lists where they are.
    const auto existingFile = [this](const QString& name, const QString& path, FolderList* folder) {
        // The name only tells whether the row has a file at all; folder and file name both come
        // from the path. The result is "" for no file or one that is gone.
        if (name.isEmpty()) return QString();
        Parser.SetFileSpec(path);
        if (!Files::FileExists(Parser.FileSpec())) return QString();
        folder->TrySetPath(Parser.FilePath);
        return Parser.FileName;
    };
    const QString imageFile = existingFile(before.ImageName, before.ImagePath, edit.Dir1);
    const QString soundFile = existingFile(before.SoundName, before.SoundPath, edit.Dir2);
    edit.InitEdit(imageFile, soundFile, before.Dissolve, UnModifyComment(before.Comment));
    edit.ShowModal();

    TemplateItem item = List->Row(row);
    // Asked before the touched parts are merged in, since afterwards the row may no longer be
    // empty.
    const bool wasEmpty = TemplateItemList::IsEmptyRow(item);
    if (edit.ImageClicked) {
        item.ImageName = edit.ImageSelection;
        item.ImagePath = edit.ImageFullPath;
        Changed = true;
    }
    if (edit.SoundClicked) {
        item.SoundName = edit.SoundSelection;
        item.SoundPath = edit.SoundFullPath;
        Changed = true;
    }
    if (edit.DissolveClicked) {
        item.Dissolve = edit.DissolveSelection;
        Changed = true;
    }
    if (edit.CommentClicked) {
        item.Comment = edit.CommentSelection;
        Changed = true;
    }
    List->SetRow(row, item);
    if (wasEmpty) List->AddEmptyItem();
}

bool frmDesigner::OfferToSave() {
    if (!Changed) return true;
    switch (MsgBox(this, QStringLiteral("The template file has changed... Do you want to save it?"),
                   MsgButtons::YesNoCancel, MsgIcon::Question, QString::fromLatin1(Brindlewick::AppTitle))) {
        case MsgResult::Yes: return SaveTemplate();
        case MsgResult::No: return true;
        // Anything but a clear Yes or No keeps things as they are.
        default: return false;
    }
}

void frmDesigner::cmdLoad_Click() {
    if (!OfferToSave()) return;
    frmLoad& load = LoadWindow();
    load.ShowModal();
    if (load.Selection.isEmpty()) return;
    // PerformLoad works on the two members themselves, so the new pair goes in first and the old
    // one is kept to be put back if the user declines the file.
    const QString oldName = TemplateName, oldPath = TemplatePath;
    TemplateName = load.Selection;
    TemplatePath = load.SelectionPath;
    if (!PerformLoad()) {
        TemplateName = oldName;
        TemplatePath = oldPath;
        return;
    }
    // A file that gave nothing still leaves a row to start from.
    if (List->Count() == 0) List->AddEmptyItem();
    SelectRow(1);
    Changed = false;
}

void frmDesigner::cmdSave_Click() { SaveTemplate(); }

bool frmDesigner::SaveTemplate() {
    // Even a template that already has a name goes through the dialog, with that name proposed.
    CommonDialog1.Flags = SaveFileDialog::OverwritePrompt | SaveFileDialog::HideReadOnly;
    CommonDialog1.DefaultExt = QStringLiteral("txt");
    CommonDialog1.FileName = TemplateName;
    CommonDialog1.Filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    CommonDialog1.FilterIndex = 1;
    if (!CommonDialog1.ShowSave(this)) return false;
    const QString target = CommonDialog1.FileName;
    // The dialog's overwrite prompt concerns any existing file; this second question comes only
    // when that file is no template.
    if (HoldsSomethingElse(target, Context.Names) &&
        MsgBox(this, NotATemplateWarning(target), MsgButtons::OkCancel, MsgIcon::Warning,
               QString::fromLatin1(Brindlewick::AppTitle)) != MsgResult::Ok)
        return false;
    try {
        WriteTemplate(List->Items(), SoundMode(), target);
    } catch (const PlatformError& error) {
        // The old file is still whole; the list and its changes stay for another try.
        ShowErrorMessage(this, error.Description);
        return false;
    }
    // Name, folder, title and flag change only after the write has succeeded, so a failed save
    // leaves the window tied to its earlier template.
    TemplateName = target;
    Parser.SetFileSpec(TemplateName);
    TemplatePath = Parser.FilePath;
    ShowTemplateName();
    Changed = false;
    return true;
}

// Takes the same route as Escape, which reaches done through reject, so Exit cannot bypass the
// offer to save.
void frmDesigner::cmdOk_Click() { done(Accepted); }

void frmDesigner::done(int result) {
    // A show file being written finishes or is cancelled first; its window cannot go under it.
    if (Writing) return;
    if (!OfferToSave()) return;
    // Comes after the offer, because saving can change TemplateName, and before QDialog::done,
    // which ends exec and returns control to the caller.
    if (TemplateNameHandBack) TemplateNameHandBack(TemplateName);
    QDialog::done(result);
}

bool frmDesigner::eventFilter(QObject* watched, QEvent* event) {
    // Enter on a row opens it as a double click does.
    if (watched == ListView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ListView1_DblClick();
            // Returning true ends the key press here; passed on, it could also reach the dialog
            // and press its default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmDesigner::Help_Click() { ShowHelpContents(this, Context.HelpFile); }
