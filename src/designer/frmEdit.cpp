/*
 * Runs the dialog that edits one slide's image, sound, transition and comment. The caller runs
 * Form_Load, then InitEdit, then ShowModal: InitEdit looks the transition up in the list Form_Load
 * filled and records the folders it set. Signal handlers raise a part's flag as soon as it
 * changes, while the image and sound selections are filled only in cmdOk_Click. Cancel, Escape and
 * the close control go through cmdCancel_Click, which lowers the flags again. The folders of
 * accepted files go into Context.Memory, where the next Form_Load looks for them.
 */
#include "designer/frmEdit.h"

#include "widgets/Messages.h"
#include "designer/frmPlay.h"
#include "designer/frmView.h"
#include "widgets/CommandButton.h"
#include "widgets/FileList.h"
#include "widgets/FolderList.h"
#include "widgets/MessageBox.h"
#include "core/PlatformError.h"
#include "picture/PictureFormats.h"
#include "platform/UserFolders.h"
#include "core/SharedRoutines.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// "Image File: " or "Sound File: " and the file's full path; the caption alone when none is picked.
QString FileLabel(const char* caption, const QString& folder, const QString& name) {
    return QLatin1String(caption) + (name.isEmpty() ? QString() : AddBackslash(folder) + name);
}

}  // namespace

frmEdit::frmEdit(const DesignerContext& context, QWidget* parent)
    : QDialog(parent), Dir1(new FolderList(this)), File1(new FileList(this)), Dir2(new FolderList(this)),
      File2(new FileList(this)), cmboDissolve(new QComboBox(this)), txtComment(new QPlainTextEdit(this)),
      lblOriginalImage(new QLabel(this)), lblOriginalSound(new QLabel(this)),
      cmdView(CommandButton("&View", "View Image", this)), cmdPlay(CommandButton("&Play", "Play Sound File", this)),
      cmdResetImage(CommandButton("&Reset", "Reset Image Selection", this)),
      cmdResetSound(CommandButton("Re&set", "Reset Sound Selection", this)),
      cmdResetComment(CommandButton("Rese&t", "Reset Comment", this)), cmdOk(CommandButton("&Ok", "Accept Selections", this)),
      cmdCancel(CommandButton("&Cancel", "Cancel Selections", this)),
      Context(context) {
    setWindowTitle(QStringLiteral("Template Edit"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    connect(menu->addAction(QStringLiteral("&Help")), &QAction::triggered, this, &frmEdit::mnuHelp_Click);
    layout->setMenuBar(menu);

    // Both halves share this layout: the two lists side by side, the label across both columns
    // beneath them, the buttons last. Adding the widgets to the grid makes box their parent in
    // place of the dialog.
    const auto side = [this](const char* title, FolderList* dir, FileList* file, QLabel* original, QPushButton* action,
                             QPushButton* reset) {
        auto* box = new QGroupBox(QString::fromLatin1(title), this);
        auto* grid = new QGridLayout(box);
        grid->addWidget(dir, 0, 0);
        grid->addWidget(file, 0, 1);
        original->setWordWrap(true);
        original->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(original, 1, 0, 1, 2);
        auto* buttons = new QHBoxLayout();
        buttons->addWidget(action);
        buttons->addWidget(reset);
        buttons->addStretch();
        grid->addLayout(buttons, 2, 0, 1, 2);
        return box;
    };
    auto* files = new QHBoxLayout();
    files->addWidget(side("Image", Dir1, File1, lblOriginalImage, cmdView, cmdResetImage));
    files->addWidget(side("Sound", Dir2, File2, lblOriginalSound, cmdPlay, cmdResetSound));
    layout->addLayout(files, 1);

    auto* dissolve = new QHBoxLayout();
    auto* label1 = new QLabel(QStringLiteral("&Dissolve"), this);
    label1->setBuddy(cmboDissolve);
    dissolve->addWidget(label1);
    dissolve->addWidget(cmboDissolve);
    dissolve->addStretch();
    layout->addLayout(dissolve);

    auto* commentBox = new QGroupBox(QStringLiteral("Comment"), this);
    auto* commentLayout = new QHBoxLayout(commentBox);
    // Tab has to leave the box, or the keyboard order set below would stop here with a typed tab.
    txtComment->setTabChangesFocus(true);
    // Four text lines plus 12 pixels: a line spacing of 16 gives a height of 76.
    txtComment->setFixedHeight(txtComment->fontMetrics().lineSpacing() * 4 + 12);
    txtComment->installEventFilter(this);
    commentLayout->addWidget(txtComment, 1);
    commentLayout->addWidget(cmdResetComment, 0, Qt::AlignTop);
    layout->addWidget(commentBox);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    resize(760, 520);
    cmdOk->setDefault(true);

    // A new folder only refills the file list; the flag and the label wait for a click on a file.
    connect(Dir1, &FolderList::Change, this, [this] { File1->SetPath(Dir1->Path()); });
    connect(Dir2, &FolderList::Change, this, [this] { File2->SetPath(Dir2->Path()); });
    // The labels name the file the item will hold: the one picked, once one is.
    connect(File1, &FileList::Click, this, [this] {
        ImageClicked = true;
        lblOriginalImage->setText(FileLabel("Image File: ", Dir1->Path(), File1->FileName()));
    });
    connect(File2, &FileList::Click, this, [this] {
        SoundClicked = true;
        lblOriginalSound->setText(FileLabel("Sound File: ", Dir2->Path(), File2->FileName()));
    });
    // activated reports a pick even of the entry already shown. currentIndexChanged also reports
    // changes made by code, so filling the list in Form_Load raises the flag until InitEdit lowers
    // it.
    connect(cmboDissolve, &QComboBox::activated, this, [this] { DissolveClicked = true; });
    connect(cmboDissolve, &QComboBox::currentIndexChanged, this, [this] { DissolveClicked = true; });
    connect(txtComment, &QPlainTextEdit::textChanged, this, [this] {
        const QString now = txtComment->toPlainText();
        // textChanged can also come without new text, as when formatting is applied, so the text
        // is compared with the last one seen. Typing something and taking it back still leaves the
        // flag up.
        if (now != LastCommentText) CommentClicked = true;
        LastCommentText = now;
    });
    connect(cmdView, &QPushButton::clicked, this, &frmEdit::cmdView_Click);
    connect(cmdPlay, &QPushButton::clicked, this, &frmEdit::cmdPlay_Click);
    connect(cmdResetImage, &QPushButton::clicked, this, &frmEdit::cmdResetImage_Click);
    connect(cmdResetSound, &QPushButton::clicked, this, &frmEdit::cmdResetSound_Click);
    connect(cmdResetComment, &QPushButton::clicked, this, &frmEdit::cmdResetComment_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmEdit::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEdit::cmdCancel_Click);
    File1->SetPath(Dir1->Path());
    File2->SetPath(Dir2->Path());
    // The keyboard reads the dialog as the eye does: the image side, the sound side, the
    // transition, the comment, then the closing buttons.
    const QList<QWidget*> order{Dir1,         File1, cmdView,  cmdResetImage,   Dir2,  File2,    cmdPlay,
                                cmdResetSound, cmboDissolve, txtComment, cmdResetComment, cmdOk, cmdCancel};
    // setTabOrder links two neighbours at a time, so the 13 widgets take 12 calls, each starting
    // where the one before ended.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// Defaulted here and not in the header, where frmView and frmPlay are only declared: the
// unique_ptr members need the full types to delete them.
frmEdit::~frmEdit() = default;

void frmEdit::Form_Load() {
    // Each opening starts as a fresh window: the lists in the user's pictures, then where the
    // last accepted files were.
    Dir1->TrySetPath(UserFolders::PicturesFolder());
    Dir2->TrySetPath(UserFolders::PicturesFolder());
    const auto& designer = Context.Memory;
    if (!designer.LastSoundFolder.isEmpty()) Dir2->TrySetPath(designer.LastSoundFolder);
    if (!designer.LastImageFolder.isEmpty()) Dir1->TrySetPath(designer.LastImageFolder);
    File1->SetPattern(PicturePatternList());
    File2->SetPattern(QStringLiteral("*.wav;*.mpeg;*.mp3;*.mp2;*.mpg"));
    // The file lists are pointed at their folders directly, without counting on a Change signal
    // from the steps above.
    File1->SetPath(Dir1->Path());
    File2->SetPath(Dir2->Path());
    // The dialog can be prepared again for another item, and without clear() the names would be
    // added a second time.
    cmboDissolve->clear();
    const auto& names = Context.Names;
    // DissolveNameCount is the last index, not the number of names: a value of 14 adds fifteen
    // entries, 0 to 14. Entry i of the box is DissolveNames[i], which InitEdit relies on when it
    // selects by index.
    for (int i = 0; i <= names.DissolveNameCount; ++i) cmboDissolve->addItem(names.DissolveNames[size_t(i)]);
    // Each opening starts at the pictures.
    File1->setFocus();
}

void frmEdit::InitEdit(const QString& oImageFile, const QString& oSoundFile, const QString& oDissolve,
                       const QString& oComment) {
    InitialImageFile = oImageFile;
    InitialSoundFile = oSoundFile;
    InitialDissolve = oDissolve;
    InitialComment = oComment;
    SetCommentText(oComment);
    // A transition not found in the list shows entry 0. The comparison is exact, case included,
    // and the first match wins.
    int shown = 0;
    const auto& names = Context.Names;
    for (int i = 0; i <= names.DissolveNameCount; ++i) {
        if (names.DissolveNames[size_t(i)] == oDissolve) {
            shown = i;
            break;
        }
    }
    cmboDissolve->setCurrentIndex(shown);
    // The reset buttons return to these folders and labels, so they are taken here, after
    // Form_Load has placed the lists.
    InitialImageFolder = Dir1->Path();
    InitialSoundFolder = Dir2->Path();
    InitialImageLabel = QStringLiteral("Image File: ") + AddBackslash(Dir1->Path()) + oImageFile;
    InitialSoundLabel = QStringLiteral("Sound File: ") + AddBackslash(Dir2->Path()) + oSoundFile;
    lblOriginalImage->setText(InitialImageLabel);
    lblOriginalSound->setText(InitialSoundLabel);
    // Setting the box and the list above counted as changes; the flags start from here. An item
    // without a transition takes the one shown.
    ImageClicked = SoundClicked = DissolveClicked = CommentClicked = false;
    if (oDissolve.isEmpty()) DissolveClicked = true;
}

void frmEdit::ShowModal() { exec(); }

// The box separates lines with a lone LF, while callers get CR LF: two lines of one letter each
// come out as four characters, not three.
QString frmEdit::CommentText() const {
    return txtComment->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void frmEdit::SetCommentText(const QString& text) {
    QString plain = text;
    // CR LF pairs go first. Replacing the lone CRs first would turn each pair into two line
    // breaks.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Equal text is left alone, since setPlainText would drop the undo history and the cursor
    // position for nothing.
    if (plain != txtComment->toPlainText()) txtComment->setPlainText(plain);
}

bool frmEdit::eventFilter(QObject* watched, QEvent* event) {
    // "^" stands for a line break in the item list, so typing it gives one.
    if (watched == txtComment && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->text() == QLatin1String("^")) {
        // textCursor() returns a copy, but inserting through it edits the box's own document and
        // replaces selected text, as typing would.
        txtComment->textCursor().insertText(QStringLiteral("\n"));
        // Returning true ends the event here; passed on, it would put the "^" in as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

frmView& frmEdit::ViewWindow() {
    // Made once and kept for later views. The unique_ptr deletes it before the QDialog base
    // deletes its remaining children, so having this dialog as parent does not delete it twice.
    if (!Viewer) Viewer = std::make_unique<frmView>(Context.TwipsPerPixelX, Context.TwipsPerPixelY, this);
    return *Viewer;
}

frmPlay& frmEdit::PlayWindow() {
    // Given a null player, frmPlay creates its own MediaPlayer. MakePlayer has to be set before
    // the first call, as the window is kept afterwards.
    if (!Player) Player = std::make_unique<frmPlay>(this, MakePlayer ? MakePlayer() : nullptr);
    return *Player;
}

void frmEdit::cmdView_Click() {
    if (File1->FileName().isEmpty()) return;
    // If loading throws, ShowModal is skipped, so the viewer does not open on the picture of an
    // earlier view. The error is caught here because exceptions must not travel through Qt's event
    // loop.
    try {
        ViewWindow().LoadPicture(AddBackslash(Dir1->Path()) + File1->FileName());
        ViewWindow().ShowModal();
    } catch (const PlatformError& error) {
        ShowErrorMessage(this, error.Description);
    }
}

void frmEdit::cmdPlay_Click() {
    if (File2->FileName().isEmpty()) return;
    try {
        frmPlay& play = PlayWindow();
        // The file name and ShowControls go in before ShowModal, which reads both to set up the
        // window. The name is needed each time because frmPlay clears it on closing.
        play.MediaPlayer1->SetFileName(AddBackslash(Dir2->Path()) + File2->FileName());
        play.MediaPlayer1->ShowControls = true;
        play.ShowModal();
    } catch (const PlatformError& error) {
        ShowErrorMessage(this, error.Description);
    }
}

void frmEdit::cmdResetImage_Click() {
    ImageClicked = false;
    // When the folder changes, Dir1's Change signal refills File1. The label does not follow the
    // folder, so it is put back by itself.
    Dir1->TrySetPath(InitialImageFolder);
    lblOriginalImage->setText(InitialImageLabel);
}

void frmEdit::cmdResetSound_Click() {
    SoundClicked = false;
    Dir2->TrySetPath(InitialSoundFolder);
    lblOriginalSound->setText(InitialSoundLabel);
}

void frmEdit::cmdResetComment_Click() {
    CommentClicked = false;
    SetCommentText(InitialComment);
}

void frmEdit::cmdOk_Click() {
    // ModifyComment gets the CR LF form, and its result goes back into the box, from which
    // CommentSelection is read below with uniform line breaks. If the box's text changes by this,
    // textChanged raises CommentClicked.
    SetCommentText(ModifyComment(CommentText()));
    auto& designer = Context.Memory;
    // Without a click on a file, the selection, the full path and the remembered folder keep their
    // earlier values.
    if (ImageClicked) {
        ImageSelection = File1->FileName();
        ImageFullPath = AddBackslash(Dir1->Path()) + ImageSelection;
        designer.LastImageFolder = AddBackslash(Dir1->Path());
    }
    if (SoundClicked) {
        SoundSelection = File2->FileName();
        SoundFullPath = AddBackslash(Dir2->Path()) + SoundSelection;
        designer.LastSoundFolder = AddBackslash(Dir2->Path());
    }
    // The comment and the transition are filled in whether or not their flags are up; the flags
    // tell the caller if they count.
    CommentSelection = CommentText();
    DissolveSelection = cmboDissolve->currentText();
    done(Accepted);
}

void frmEdit::cmdCancel_Click() {
    cmdResetImage_Click();
    cmdResetSound_Click();
    cmdResetComment_Click();
    DissolveSelection = InitialDissolve;
    // Lowered after the resets, since putting the comment back can raise CommentClicked through
    // textChanged.
    ImageClicked = SoundClicked = DissolveClicked = CommentClicked = false;
    // This has to be done() and not reject(), which leads back here and would never end.
    done(Rejected);
}

void frmEdit::reject() { cmdCancel_Click(); }

void frmEdit::mnuHelp_Click() { ShowHelpContents(this, Context.HelpFile); }
