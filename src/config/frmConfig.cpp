/*
 * Builds the settings dialog and moves values between its controls, the settings in Context and
 * the store. Form_Load has to run after the constructor: it fills the controls and, through
 * DisplayMode, leaves one of the three source panels visible. The radio buttons and mode boxes
 * write to Context.Settings as they are clicked, while the bars, lists and other check boxes are
 * read by TakeControls. The chosen folder or template lives in the path text box, which
 * SplitSelection divides into folder and file name. Done saves the result; Preview hands a copy to
 * a separate show.
 */
#include "config/frmConfig.h"

#include "config/Banner.h"
#include "config/ConfigRules.h"
#include "config/frmAbout.h"
#include "widgets/Messages.h"
#include "designer/frmDesigner.h"
#include "platform/Browser.h"
#include "picture/PictureFormats.h"
#include "widgets/CommandButton.h"
#include "widgets/FileList.h"
#include "widgets/FocusScrollBar.h"
#include "widgets/FolderList.h"
#include "widgets/MessageBox.h"
#include "core/PlatformError.h"
#include "platform/SettingsStore.h"
#include "platform/ShowPreview.h"
#include "platform/UserFolders.h"
#include "core/SettingRanges.h"
#include "config/Settings.h"
#include "core/SharedRoutines.h"
#include "platform/PictureTree.h"
#include "show/FolderListing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFutureWatcher>
#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>

namespace {

// The range has to be set before the value: a Qt bar cuts any value to its current range, and a
// new one starts at 0 to 99. The same cut applies later when Form_Load sets a stored value, so a
// number outside the range appears as the nearest end, and Done then writes that end.
QScrollBar* Bar(Brindlewick::SettingRange range, int smallStep, int largeStep, int initial, QWidget* parent) {
    auto* bar = new FocusScrollBar(parent);
    bar->setRange(range.Low, range.High);
    bar->setSingleStep(smallStep);
    bar->setPageStep(largeStep);
    bar->setValue(initial);
    return bar;
}

// A frame holding a label and the two option buttons of one setting.
QFrame* Pair(const char* label, QRadioButton* first, QRadioButton* second, QWidget* parent) {
    // Both buttons get the frame as their parent, and Qt makes radio buttons with one parent
    // exclude each other. That is why the three settings need a frame each: with the dialog as
    // common parent, choosing an order would clear the choice of size.
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frame);
    auto* caption = new QLabel(QString::fromLatin1(label), frame);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);
    first->setParent(frame);
    second->setParent(frame);
    layout->addWidget(first);
    layout->addWidget(second);
    return frame;
}

// More than a caption: RunPreview also passes this text to StoreFileIn when it picks the store
// file for a preview.
const QString Title = QString::fromLatin1(Brindlewick::AppTitle);

}  // namespace

// Members are initialized in the order the class declares them, not in the order written here.
// TextFrame, FolderFrame and TemplateFrame must therefore stay declared before the controls that
// take them as parent. OrderFrame, SizeFrame and PlacementFrame hold no usable pointer until Pair
// assigns them in the body.
frmConfig::frmConfig(const ConfigContext& context, QWidget* parent)
    : QDialog(parent), Picture1(new Banner(this)),
      chkOrderSequential(new QRadioButton(QStringLiteral("Sequential"))), chkOrderRandom(new QRadioButton(QStringLiteral("Random"))),
      chkOrderThisDay(new QRadioButton(QStringLiteral("This day first"))),
      chkOriginal(new QRadioButton(QStringLiteral("Original"))), chkFullScreen(new QRadioButton(QStringLiteral("Full Screen"))),
      chkPositionCentered(new QRadioButton(QStringLiteral("Centered"))), chkPositionRandom(new QRadioButton(QStringLiteral("Random"))),
      Combo1(new QComboBox(this)),
      ScrollInterval(Bar(Brindlewick::ImageIntervalRange, 1, 1, 5, this)), lblDelayInterval(new QLabel(QStringLiteral("Delay Interval (seconds):"), this)),
      ScrollDissolveDelay(Bar(Brindlewick::DissolveDelayRange, 1, 10, 0, this)), lblDissolveDelay(new QLabel(QStringLiteral("Dissolve Delay:"), this)),
      ScrollDissolveSize(Bar(Brindlewick::BlocksRange, 2, 10, 10, this)), lblDissolveSize(new QLabel(QStringLiteral("Dissolve Size: "), this)),
      ScrollMouseSensitivity(Bar(Brindlewick::MouseSensitivityRange, 1, 10, 10, this)), lblMouseSensitivity(new QLabel(QStringLiteral("Mouse Sensitivity"), this)),
      lblMouseSensitivityMeaning(new QLabel(QStringLiteral("Moves needed to end the show: fewer = more sensitive"), this)),
      chkIgnoreMouse(new QCheckBox(QStringLiteral("Ignore Mouse"), this)),
      chkKeepProportions(new QCheckBox(QStringLiteral("Keep proportions"), this)),
      chkShowKeys(new QCheckBox(QStringLiteral("Arrow keys and Pause move through the show"), this)),
      chkIncludeSubfolders(new QCheckBox(QStringLiteral("Include subfolders"), this)),
      lblPictureCount(new QLabel(this)),
      chkBackdrop(new QCheckBox(QStringLiteral("Blurred backdrop"), this)), cboCaption(new QComboBox(this)),
      cboScreens(new QComboBox(this)),
      chkFolderMode(new QCheckBox(QStringLiteral("Folder Mode"), this)),
      chkTemplateMode(new QCheckBox(QStringLiteral("Template Mode"), this)),
      txtImageListFile(new QLineEdit(QStringLiteral("(no template or folder selected)"), this)),
      TextFrame(new QGroupBox(this)), txtHelper(new QPlainTextEdit(QStringLiteral("Welcome To Glimmerhaven"), TextFrame)),
      FolderFrame(new QGroupBox(QStringLiteral("Picture Folder"), this)), Dir2(new FolderList(FolderFrame)), File2(new FileList(FolderFrame)),
      TemplateFrame(new QGroupBox(QStringLiteral("Template File"), this)), Dir1(new FolderList(TemplateFrame)),
      File1(new FileList(TemplateFrame)),
      cmdSelectFolder(CommandButton("&Select", "Select A Folder", this)),
      cmdSelectTemplate(CommandButton("&Select", "Select a Template File", this)),
      cmdEditTemplate(CommandButton("&Edit", "Edit A Template File", this)),
      cmdCreateTemplate(CommandButton("&New", "Create A Template File", this)),
      cmdExit(new QPushButton(QStringLiteral("&Done"), this)), cmdCancel(new QPushButton(QStringLiteral("&Cancel"), this)),
      cmdPreview(new QPushButton(QStringLiteral("&Preview"), this)), Context(context) {
    setWindowTitle(Title + QStringLiteral(" Settings"));

    // On a small screen or at a large scale the dialog may be taller than the screen: its contents
    // then scroll, and the closing buttons stay within reach.
    auto* scroll = new QScrollArea(this);
    // Lets the contents grow and shrink with the dialog; otherwise they would keep their own size
    // and the space around them would stay empty.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The area follows the focus as Tab moves through its contents; it is no stop of its own, which
    // would show no mark.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Most controls are made with the dialog as parent. They move under this widget when their
    // layouts join its layout, and that is what makes them scroll. The menu bar and the closing
    // buttons go to the outer layout instead and stay put.
    auto* content = new QWidget(scroll);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    auto* menuBar = new QMenuBar(this);
    QMenu* help = menuBar->addMenu(QStringLiteral("&Help"));
    connect(help->addAction(QStringLiteral("&Contents")), &QAction::triggered, this, &frmConfig::Contents_Click);
    connect(help->addAction(QStringLiteral("&Home Page")), &QAction::triggered, this, &frmConfig::HomePage_Click);
    connect(help->addAction(QStringLiteral("&About")), &QAction::triggered, this, &frmConfig::About_Click);
    outer->setMenuBar(menuBar);
    layout->addWidget(Picture1);

    // The source of the pictures: the help text or one of the two choosers on the same spot,
    // beside the mode boxes and the chosen path.
    // The help texts are written as lines; the box is wide and tall enough for them as they are.
    txtHelper->setReadOnly(true);
    // The help text is read, not operated, and shown whole: like the chosen path it takes no focus.
    txtHelper->setFocusPolicy(Qt::NoFocus);
    txtHelper->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Both texts the mode boxes switch between are measured, so the box need not change size with
    // the mode. If the longest line is 400 pixels wide and a line is 15 high, the minimum is 424
    // by 166.
    int widest = 0;
    for (const QString& line : HelperText(false, 1).split(QStringLiteral("\r\n")) + HelperText(false, 0).split(QStringLiteral("\r\n")))
        widest = std::max(widest, txtHelper->fontMetrics().horizontalAdvance(line));
    txtHelper->setMinimumSize(widest + 24, txtHelper->fontMetrics().lineSpacing() * 10 + 16);
    (new QVBoxLayout(TextFrame))->addWidget(txtHelper);
    auto* folderLayout = new QGridLayout(FolderFrame);
    folderLayout->addWidget(Dir2, 0, 0, 2, 1);
    folderLayout->addWidget(File2, 0, 1);
    lblPictureCount->setParent(FolderFrame);
    folderLayout->addWidget(lblPictureCount, 1, 1);
    // In Folder Mode the whole folder is the choice, so this list only shows what is in it; its
    // clicks are connected to nothing.
    File2->setSelectionMode(QAbstractItemView::NoSelection);
    auto* templateLayout = new QHBoxLayout(TemplateFrame);
    templateLayout->addWidget(Dir1);
    templateLayout->addWidget(File1);
    auto* source = new QGridLayout();
    // All three panels share one grid cell, so just one may be visible at a time. DisplayMode and
    // ShowChooser see to that; nothing is hidden yet when the constructor ends.
    source->addWidget(TextFrame, 0, 0);
    source->addWidget(FolderFrame, 0, 0);
    source->addWidget(TemplateFrame, 0, 0);
    auto* modes = new QGridLayout();
    modes->addWidget(chkFolderMode, 0, 0);
    modes->addWidget(cmdSelectFolder, 0, 1);
    modes->addWidget(chkTemplateMode, 1, 0);
    modes->addWidget(cmdSelectTemplate, 1, 1);
    modes->addWidget(cmdEditTemplate, 2, 1);
    modes->addWidget(cmdCreateTemplate, 3, 1);
    modes->setRowStretch(4, 1);
    auto* top = new QHBoxLayout();
    top->addLayout(source, 3);
    top->addLayout(modes, 1);
    layout->addLayout(top, 1);
    // The chosen path is shown, not edited: it looks like text on the dialog and takes no focus.
    txtImageListFile->setReadOnly(true);
    txtImageListFile->setFrame(false);
    txtImageListFile->setFocusPolicy(Qt::NoFocus);
    QPalette shown = txtImageListFile->palette();
    shown.setColor(QPalette::Base, shown.color(QPalette::Window));
    txtImageListFile->setPalette(shown);
    // Beside the chosen folder: whether the folder's subfolders belong to the show.
    auto* chosen = new QHBoxLayout();
    chosen->addWidget(txtImageListFile, 1);
    chosen->addWidget(chkIncludeSubfolders);
    layout->addLayout(chosen);

    // The display settings.
    OrderFrame = Pair("Order", chkOrderSequential, chkOrderRandom, this);
    // Pair takes two buttons only, so the third is added by hand. With the same parent as the
    // other two it joins their exclusive group.
    chkOrderThisDay->setParent(OrderFrame);
    chkOrderThisDay->setToolTip(QStringLiteral("Photos taken on this day in earlier years first, then shuffled"));
    OrderFrame->layout()->addWidget(chkOrderThisDay);
    SizeFrame = Pair("Size", chkOriginal, chkFullScreen, this);
    chkKeepProportions->setParent(SizeFrame);
    SizeFrame->layout()->addWidget(chkKeepProportions);
    PlacementFrame = Pair("Placement", chkPositionCentered, chkPositionRandom, this);
    auto* pairs = new QHBoxLayout();
    pairs->addWidget(OrderFrame);
    pairs->addWidget(SizeFrame);
    pairs->addWidget(PlacementFrame);
    auto* dissolve = new QVBoxLayout();
    auto* label8 = new QLabel(QStringLiteral("Dissolve Type:"), this);
    label8->setBuddy(Combo1);
    dissolve->addWidget(label8);
    dissolve->addWidget(Combo1);
    dissolve->addWidget(chkIgnoreMouse);
    dissolve->addWidget(chkShowKeys);
    dissolve->addStretch();
    pairs->addLayout(dissolve);
    layout->addLayout(pairs);
    // What the show looks like around and under a picture, and on more than one screen.
    cboCaption->addItems({QStringLiteral("No caption"), QStringLiteral("Date taken"), QStringLiteral("Date taken and file name")});
    cboScreens->addItems({QStringLiteral("First screen only"), QStringLiteral("Each screen its own show"),
                          QStringLiteral("One show across all screens")});
    chkBackdrop->setToolTip(QStringLiteral("Fill the bars around a picture with a blurred copy of it instead of black"));
    auto* looks = new QHBoxLayout();
    auto* captionLabel = new QLabel(QStringLiteral("Capt&ion:"), this);
    captionLabel->setBuddy(cboCaption);
    auto* screensLabel = new QLabel(QStringLiteral("Sc&reens:"), this);
    screensLabel->setBuddy(cboScreens);
    looks->addWidget(chkBackdrop);
    looks->addSpacing(fontMetrics().averageCharWidth() * 3);
    looks->addWidget(captionLabel);
    looks->addWidget(cboCaption);
    looks->addSpacing(fontMetrics().averageCharWidth() * 3);
    looks->addWidget(screensLabel);
    looks->addWidget(cboScreens);
    looks->addStretch();
    layout->addLayout(looks);
    auto* bars = new QGridLayout();
    bars->addWidget(lblDelayInterval, 0, 0);
    bars->addWidget(ScrollInterval, 1, 0);
    bars->addWidget(lblDissolveDelay, 0, 1);
    bars->addWidget(ScrollDissolveDelay, 1, 1);
    bars->addWidget(lblDissolveSize, 2, 0);
    bars->addWidget(ScrollDissolveSize, 3, 0);
    bars->addWidget(lblMouseSensitivity, 2, 1);
    bars->addWidget(ScrollMouseSensitivity, 3, 1);
    // What the number means: it is a count of moves, so a smaller one ends the show sooner.
    lblMouseSensitivityMeaning->setWordWrap(true);
    bars->addWidget(lblMouseSensitivityMeaning, 4, 1);
    ScrollMouseSensitivity->setToolTip(lblMouseSensitivityMeaning->text());
    ScrollMouseSensitivity->setAccessibleDescription(lblMouseSensitivityMeaning->text());
    layout->addLayout(bars);
    auto* closing = new QHBoxLayout();
    cmdPreview->setToolTip(QStringLiteral("Run The Show With These Settings"));
    closing->addWidget(cmdPreview);
    closing->addStretch();
    closing->addWidget(cmdExit);
    closing->addWidget(cmdCancel);
    // Below the scrolling part: always in sight.
    const int margin = style()->pixelMetric(QStyle::PM_LayoutBottomMargin);
    // The outer layout has no margins of its own, so this row has to bring them.
    closing->setContentsMargins(margin, margin / 2, margin, margin);
    outer->addLayout(closing);
    cmdExit->setDefault(true);
    const QFontMetrics metrics = fontMetrics();
    // A scroll area limits its own size hint whatever it contains, so the opening size is worked
    // out from the contents, plus the two parts outside the area. The result is at least 120
    // average characters by 40 lines: with 7 and 16 pixels, 840 by 640.
    const QSize wanted = content->sizeHint() + QSize(0, menuBar->sizeHint().height() + closing->sizeHint().height());
    resize(std::max(wanted.width(), metrics.averageCharWidth() * 120), std::max(wanted.height(), metrics.lineSpacing() * 40));

    // The keyboard goes through the source first, then the display settings, then Done.
    const QList<QWidget*> order{chkFolderMode, cmdSelectFolder, chkIncludeSubfolders, chkTemplateMode, cmdSelectTemplate, cmdEditTemplate,
                                cmdCreateTemplate, Dir2, File2, Dir1, File1, chkOrderSequential, chkOrderRandom,
                                chkOrderThisDay, chkOriginal, chkFullScreen, chkKeepProportions, chkPositionCentered,
                                chkPositionRandom, Combo1, chkIgnoreMouse, chkShowKeys, chkBackdrop, cboCaption, cboScreens,
                                ScrollInterval, ScrollDissolveDelay, ScrollDissolveSize,
                                ScrollMouseSensitivity, cmdPreview, cmdExit, cmdCancel};
    // Each call links two neighbours, so the chain holds only if the list is walked in order. It
    // has to come after the layouts, because Qt links only widgets of one window and the radio
    // buttons start without a parent. A new control needs its place in the list above.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    // The Change signals are connected further down, so the file lists are given their first
    // folder by hand here.
    File2->SetPattern(PicturePatternList());
    File2->SetPath(Dir2->Path());
    File1->SetPath(Dir1->Path());

    // A bar's label shows its value from the start, also for a bar that keeps the value it starts
    // at, so the user always sees the current setting.
    const auto label = [](QScrollBar* bar, QLabel* text, QString before, QString after) {
        // The texts are captured by value because this function runs on after the constructor has
        // returned. The label is the context of the connection, which thus ends with the label. A
        // delay bar at 5 gives "Delay Interval: 5 Seconds".
        const auto show = [text, before, after](int value) { text->setText(before + QString::number(value) + after); };
        show(bar->value());
        connect(bar, &QScrollBar::valueChanged, text, show);
    };
    label(ScrollInterval, lblDelayInterval, QStringLiteral("Delay Interval: "), QStringLiteral(" Seconds"));
    label(ScrollDissolveDelay, lblDissolveDelay, QStringLiteral("Dissolve Delay: "), {});
    label(ScrollDissolveSize, lblDissolveSize, QStringLiteral("Dissolve Size: "), {});
    label(ScrollMouseSensitivity, lblMouseSensitivity, QStringLiteral("Mouse Sensitivity: "), {});

    // Radio buttons store their choice at once, and TakeControls does not read them; a new radio
    // setting needs its own connection here. The signal is clicked, which setChecked does not
    // send, so filling the dialog in Form_Load writes nothing back.
    Brindlewick::SettingsState& settings = Context.Settings;
    connect(chkOrderSequential, &QRadioButton::clicked, this, [&settings] { settings.ImageOrderRandom = 0; });
    connect(chkOrderRandom, &QRadioButton::clicked, this, [&settings] { settings.ImageOrderRandom = 1; });
    connect(chkOrderThisDay, &QRadioButton::clicked, this, [&settings] { settings.ImageOrderRandom = 2; });
    connect(chkOriginal, &QRadioButton::clicked, this, [&settings] { settings.FullScreen = 0; });
    connect(chkFullScreen, &QRadioButton::clicked, this, [&settings] { settings.FullScreen = 1; });
    connect(chkPositionCentered, &QRadioButton::clicked, this, [&settings] { settings.ImagePositionRandom = 0; });
    connect(chkPositionRandom, &QRadioButton::clicked, this, [&settings] { settings.ImagePositionRandom = 1; });
    // Here too clicked matters: DisplayMode sets both boxes itself, and with toggled it would call
    // these handlers again.
    connect(chkFolderMode, &QCheckBox::clicked, this, &frmConfig::chkFolderMode_Click);
    connect(chkTemplateMode, &QCheckBox::clicked, this, &frmConfig::chkTemplateMode_Click);
    connect(Dir2, &FolderList::Change, this, &frmConfig::Dir2_Change);
    connect(Dir1, &FolderList::Change, this, [this] { File1->SetPath(Dir1->Path()); });
    connect(File1, &FileList::Click, this, &frmConfig::File1_Click);
    // In contrast to the boxes above this is toggled, so the count also follows a change made by
    // the code.
    connect(chkIncludeSubfolders, &QCheckBox::toggled, this, &frmConfig::CountPictures);
    connect(cmdSelectFolder, &QPushButton::clicked, this, &frmConfig::cmdSelectFolder_Click);
    connect(cmdSelectTemplate, &QPushButton::clicked, this, &frmConfig::cmdSelectTemplate_Click);
    connect(cmdCreateTemplate, &QPushButton::clicked, this, &frmConfig::cmdCreateTemplate_Click);
    connect(cmdEditTemplate, &QPushButton::clicked, this, &frmConfig::cmdEditTemplate_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmConfig::cmdExit_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmConfig::cmdCancel_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmConfig::cmdPreview_Click);
    // The former preview is destroyed before the next one is made; a plain assignment would build
    // the new one while the old one still existed. The settings go to a store file in the
    // preview's own folder, leaving the saved ones alone. SaveSettings may throw PlatformError,
    // which cmdPreview_Click catches.
    RunPreview = [this](const Brindlewick::SettingsState& settings, PreviewEnded ended) {
        Preview.reset();
        Preview = std::make_unique<ShowPreview>();
        SaveSettings(settings, SettingsStore::StoreFileIn(Preview->ConfigFolder(), Title));
        Preview->Start(std::move(ended));
    };
    connect(Picture1, &Banner::Click, this, &frmConfig::Picture1_Click);
}

// A count of the folder's pictures under way: told to stop when another one starts or the dialog
// goes, and waited for then, so that it never outlives what it reports to.
struct frmConfig::PictureCount {
    // Shared with the worker, whose function holds its own copy of the pointer, so the flag exists
    // for as long as the worker may look at it.
    std::shared_ptr<std::atomic<bool>> Stop = std::make_shared<std::atomic<bool>>(false);
    QFutureWatcher<qint64> Watcher;
    ~PictureCount() {
        *Stop = true;
        // The flag has to be set first; otherwise this would wait, on the user-interface thread,
        // for the whole count of a large tree.
        Watcher.waitForFinished();
    }
};

// Defined here because the header only declares the types behind the unique_ptr members, and
// deleting them needs the full types. The members go before the QDialog base deletes its child
// widgets, so a running count has ended while the label it reports to still exists, and the
// designer and about box have left the child list by then.
frmConfig::~frmConfig() = default;

void frmConfig::CountPictures() {
    // Ends the former count and destroys its watcher, so a late result for another folder can no
    // longer reach the label. Changing folders quickly therefore leaves just the last count
    // running.
    Counting.reset();
    // The controls are read here, on the user-interface thread, and the worker gets copies; it
    // must not touch widgets.
    const QString folder = AddBackslash(Dir2->Path());
    const bool subfolders = chkIncludeSubfolders->isChecked();
    lblPictureCount->setText(QStringLiteral("Counting the pictures\u2026"));
    Counting = std::make_unique<PictureCount>();
    // Connected before setFuture, so that a count which ends at once is not missed. The sender is
    // the watcher in Counting, and replacing Counting destroys it, so Counting is the count that
    // has finished whenever this runs.
    connect(&Counting->Watcher, &QFutureWatcher<qint64>::finished, this, [this, subfolders] {
        const qint64 count = Counting->Watcher.result();
        const QString number = QLocale().toString(count);
        const QString pictures = count == 1 ? QStringLiteral("picture") : QStringLiteral("pictures");
        // A negative result is no count: the label is emptied rather than left saying that
        // counting goes on.
        if (count < 0) {
            lblPictureCount->clear();
            return;
        }
        QString text = (subfolders ? QStringLiteral("%1 %2 in this folder and its subfolders") : QStringLiteral("%1 %2 in this folder"))
                           .arg(number, pictures);
        // The one limit a folder meets: said here, before a show leaves pictures out.
        const qint64 limit = PictureTree::Walk().MaxPictures;
        // A count equal to the limit gets no remark, since nothing is left out. With a limit of
        // 1000, 1000 pictures show the plain text and 1001 add "the show takes the first 1000",
        // with the digits grouped as the user's locale does it.
        if (count > limit) text += QStringLiteral("; the show takes the first %1").arg(QLocale().toString(limit));
        lblPictureCount->setText(text);
    });
    Counting->Watcher.setFuture(QtConcurrent::run(
        [folder, subfolders, stop = Counting->Stop] { return CountFolderPictures(folder, subfolders, stop.get()); }));
}

void frmConfig::Form_Load() {
    auto& settings = Context.Settings;
    // Comes before the path text is set below: outside Stand-Alone Mode it passes ImagePath
    // through AddBackslash, and the text for a template is simply ImagePath followed by
    // ImageListFile.
    DisplayMode();
    ScrollInterval->setValue(settings.ImageInterval);
    ScrollDissolveSize->setValue(settings.Blocks);
    ScrollDissolveDelay->setValue(settings.DissolveDelay);
    ScrollMouseSensitivity->setValue(settings.MouseSensitivity);
    txtImageListFile->setText(settings.AllImages == 1 ? settings.ImagePath : settings.ImagePath + settings.ImageListFile);
    (settings.FullScreen == 1 ? chkFullScreen : chkOriginal)->setChecked(true);
    (settings.ImagePositionRandom == 1 ? chkPositionRandom : chkPositionCentered)->setChecked(true);
    (settings.ImageOrderRandom == 2   ? chkOrderThisDay
     : settings.ImageOrderRandom == 1 ? chkOrderRandom
                                      : chkOrderSequential)
        ->setChecked(true);
    chkBackdrop->setChecked(settings.Backdrop == 1);
    // Keeps a stored number within the list: with three entries, 7 selects the last and -1 the
    // first. Without the clamp no entry would be selected, and TakeControls would store -1.
    cboCaption->setCurrentIndex(std::clamp<int>(settings.Caption, 0, cboCaption->count() - 1));
    cboScreens->setCurrentIndex(std::clamp<int>(settings.Screens, 0, cboScreens->count() - 1));
    // A stored value other than 0 or 1 cannot be shown by a check box: it shows clear.
    chkIgnoreMouse->setChecked(settings.IgnoreMouse == 1);
    // For these three any value but 0 counts as ticked, unlike Ignore Mouse and the backdrop,
    // where only 1 does. A stored 5 shows ticked here and is written back as 1; there it shows
    // clear and becomes 0.
    chkKeepProportions->setChecked(settings.KeepProportions != 0);
    chkShowKeys->setChecked(settings.ShowKeys != 0);
    chkIncludeSubfolders->setChecked(settings.IncludeSubfolders != 0);
    // Called directly as well, because toggled is not sent when the box already had the stored
    // state. If it was sent, this call just replaces the count it started.
    CountPictures();
    // Emptied first, so that a second Form_Load does not list the transitions twice.
    Combo1->clear();
    const auto& names = Context.Designer.Names;
    // The loop includes DissolveNameCount itself: a value of 3 adds four names, 0 to 3.
    for (int i = 0; i <= names.DissolveNameCount; ++i) Combo1->addItem(names.DissolveNames[size_t(i)]);
    // The transition is stored by name, not by position, and must match in case too. An unknown
    // name falls back to the first entry, whose name Done then stores.
    const int found = Combo1->findText(settings.DissolveType, Qt::MatchExactly | Qt::MatchCaseSensitive);
    Combo1->setCurrentIndex(found >= 0 ? found : 0);
    // A show file opened as it is, without a switch: seeing its show is what its receiver came for.
    cmdPreview->setDefault(Context.StandAlone);
    cmdExit->setDefault(!Context.StandAlone);
    // In Stand-Alone Mode DisplayMode has disabled both mode boxes, and a disabled control cannot
    // take the focus.
    if (Context.StandAlone)
        cmdPreview->setFocus();
    else
        (settings.AllImages == 1 ? chkFolderMode : chkTemplateMode)->setFocus();
}

// Brings the source part in line with AllImages and closes an open chooser by going back to the
// help text. AllImages has to be set before the call, since the text, the boxes and the buttons
// are all derived from it.
void frmConfig::DisplayMode() {
    TemplateFrame->hide();
    FolderFrame->hide();
    TextFrame->show();
    DisplayHelperText();
    auto& settings = Context.Settings;
    if (Context.StandAlone) {
        for (QWidget* control : std::initializer_list<QWidget*>{cmdEditTemplate, cmdCreateTemplate, cmdSelectTemplate,
                                                                chkTemplateMode, chkFolderMode, cmdSelectFolder,
                                                                chkIncludeSubfolders})
            control->setEnabled(false);
        return;
    }
    const bool folderMode = settings.AllImages == 1;
    chkFolderMode->setChecked(folderMode);
    chkTemplateMode->setChecked(!folderMode);
    cmdSelectFolder->setEnabled(folderMode);
    chkIncludeSubfolders->setEnabled(folderMode);
    cmdSelectTemplate->setEnabled(!folderMode);
    cmdCreateTemplate->setEnabled(!folderMode);
    cmdEditTemplate->setEnabled(!folderMode);
    // With no folder stored, both folder lists stay where they are.
    if (settings.ImagePath.isEmpty()) return;
    settings.ImagePath = AddBackslash(settings.ImagePath);
    // Only the list of the current mode moves to the stored folder; the other keeps its place
    // unless the move fails.
    if (!(folderMode ? Dir2 : Dir1)->TrySetPath(settings.ImagePath)) {
        // A folder that is gone: both lists go back to the user's pictures.
        Dir1->TrySetPath(UserFolders::PicturesFolder());
        Dir2->TrySetPath(UserFolders::PicturesFolder());
    }
}

void frmConfig::DisplayHelperText() {
    QString text = HelperText(Context.StandAlone, Context.Settings.AllImages);
    txtHelper->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmConfig::StoreSelection() { SplitSelection(Context.Settings); }

// The text box decides, not the fields set earlier by File1_Click or Dir2_Change. In Template Mode
// "C:\Shows\trip.txt" becomes the folder "C:\Shows\" and the name "trip.txt". In Folder Mode the
// backslash is added first, or the last folder of "C:\Pictures" would be taken for a file name.
// AllImages in the settings passed in selects the case, so a copy must carry it.
void frmConfig::SplitSelection(Brindlewick::SettingsState& settings) {
    const QString text = txtImageListFile->text();
    Parser.SetFileSpec(settings.AllImages == 1 ? AddBackslash(text) : text);
    settings.ImagePath = AddBackslash(Parser.FilePath);
    settings.ImageListFile = Parser.FileName;
}

// The two boxes act as a pair of options. Clicking the one already ticked makes Qt clear it, but
// AllImages stays 1 and DisplayMode ticks it again, so one mode is always chosen.
void frmConfig::chkFolderMode_Click() {
    Context.Settings.AllImages = 1;
    chkTemplateMode->setChecked(false);
    DisplayMode();
}

void frmConfig::chkTemplateMode_Click() {
    Context.Settings.AllImages = 0;
    chkFolderMode->setChecked(false);
    DisplayMode();
}

// Expects one of the three panels; any other pointer would hide them all.
void frmConfig::ShowChooser(QWidget* frame) {
    TextFrame->setVisible(frame == TextFrame);
    TemplateFrame->setVisible(frame == TemplateFrame);
    FolderFrame->setVisible(frame == FolderFrame);
}

void frmConfig::cmdSelectFolder_Click() { ShowChooser(FolderFrame); }

void frmConfig::cmdSelectTemplate_Click() { ShowChooser(TemplateFrame); }

// ImageListFile holds the whole folder path only for the time being: StoreSelection splits the
// text box again before anything is saved, and the preview does the same on its copy.
void frmConfig::Dir2_Change() {
    File2->SetPath(Dir2->Path());
    CountPictures();
    Context.Settings.ImageListFile = AddBackslash(Dir2->Path());
    txtImageListFile->setText(Context.Settings.ImageListFile);
}

// A click that leaves no file selected keeps the former template. The text box gets the full path
// because SplitSelection later takes both folder and name from there.
void frmConfig::File1_Click() {
    if (File1->FileName().isEmpty()) return;
    Context.Settings.ImageListFile = File1->FileName();
    txtImageListFile->setText(MakeFullPath(Dir1->Path(), File1->FileName()));
}

// One designer serves the dialog for its whole life and keeps its state between uses, so callers
// set TemplateName each time before showing it. Its callback may hold this dialog's pointer
// because the dialog owns the designer.
frmDesigner& frmConfig::DesignerWindow() {
    if (!Designer) {
        Designer = std::make_unique<frmDesigner>(Context.Designer, this);
        // A designer left without a template (New, then Exit unsaved) leaves the source as it was.
        Designer->TemplateNameHandBack = [this](const QString& name) {
            if (!name.isEmpty()) txtImageListFile->setText(name);
        };
    }
    return *Designer;
}

frmAbout& frmConfig::AboutWindow() {
    // The about box has a reference member for the help file, so it needs a string that outlives
    // it, such as this one reached through Context, and not a temporary.
    if (!AboutBox) AboutBox = std::make_unique<frmAbout>(Context.Designer.HelpFile, this);
    return *AboutBox;
}

// An empty name asks for a new template. StoreSelection comes after the designer because the
// designer's hand-back may have put another path in the text box; without a hand-back it just
// splits the old one again.
void frmConfig::cmdCreateTemplate_Click() {
    DesignerWindow().TemplateName.clear();
    DesignerWindow().ShowModal();
    StoreSelection();
}

void frmConfig::cmdEditTemplate_Click() {
    DesignerWindow().TemplateName = txtImageListFile->text();
    DesignerWindow().ShowModal();
    StoreSelection();
}

// The steps are ordered so that nothing is saved before the template has been checked, and the
// dialog closes as accepted only after the save has succeeded.
void frmConfig::cmdExit_Click() {
    StoreSelection();
    auto& settings = Context.Settings;
    if (settings.AllImages == 0) {
        const TemplateCheck check = CheckTemplateFile(txtImageListFile->text());
        // Only a warning: with OK the settings are saved although the template's folder is
        // missing, with Cancel the dialog stays open. An unreadable template, below, closes the
        // dialog without saving.
        if (check.Result == TemplateCheck::FolderMissing) {
            if (MsgBox(this, QStringLiteral("The Template File You Have Specified Does Not Exist"), MsgButtons::OkCancel,
                       MsgIcon::None, Title) == MsgResult::Cancel)
                return;
        } else if (check.Result == TemplateCheck::Unreadable) {
            MsgBox(this, QStringLiteral("An error has occurred: ") + check.Description, MsgButtons::Ok, MsgIcon::None, Title);
            done(Rejected);
            return;
        }
    }
    TakeControls(settings);
    try {
        SaveSettings(settings);
    } catch (const PlatformError& error) {
        // Not saved: the dialog stays open with the user's choices, to try again or cancel.
        MsgBox(this, QStringLiteral("An error has occurred: ") + error.Description, MsgButtons::Ok, MsgIcon::None, Title);
        return;
    }
    done(Accepted);
}

// Fills whatever settings it is given, so that Done can pass the real ones and Preview a copy. The
// order, size, placement and source mode are not read here, since their clicks have already stored
// them; a new bar, list or plain check box must be added here and in Form_Load. The bars' ranges
// and the short lists keep the casts to 16 bits from losing anything.
void frmConfig::TakeControls(Brindlewick::SettingsState& settings) const {
    settings.ImageInterval = qint16(ScrollInterval->value());
    settings.Blocks = qint16(ScrollDissolveSize->value());
    settings.DissolveDelay = qint16(ScrollDissolveDelay->value());
    settings.MouseSensitivity = qint16(ScrollMouseSensitivity->value());
    settings.DissolveType = Combo1->currentText();
    settings.IgnoreMouse = chkIgnoreMouse->isChecked() ? 1 : 0;
    settings.KeepProportions = chkKeepProportions->isChecked() ? 1 : 0;
    settings.ShowKeys = chkShowKeys->isChecked() ? 1 : 0;
    settings.IncludeSubfolders = chkIncludeSubfolders->isChecked() ? 1 : 0;
    settings.Backdrop = chkBackdrop->isChecked() ? 1 : 0;
    settings.Caption = qint16(cboCaption->currentIndex());
    settings.Screens = qint16(cboScreens->currentIndex());
}

// Leaves without calling SaveSettings. Choices that the radio buttons and mode boxes have already
// put in Context.Settings are not taken back.
void frmConfig::cmdCancel_Click() { done(Rejected); }

void frmConfig::cmdPreview_Click() {
    // The settings as "Done" would store them, without storing them.
    Brindlewick::SettingsState shown = Context.Settings;
    // Works on the copy, which already holds the clicked choices; the path and the remaining
    // controls are added to it, so Context.Settings stays as it was.
    SplitSelection(shown);
    TakeControls(shown);
    // The dialog stays disabled while the show runs, answering its events (it repaints, and the
    // show's end brings it back).
    setEnabled(false);
    try {
        // Returns while the show is still running; PreviewDone is called later from the event
        // loop.
        RunPreview(shown, [this](const QString& failure) { PreviewDone(failure); });
    } catch (const PlatformError& error) {
        // If the start throws, this call has to enable the dialog again, or it would stay disabled
        // with no way to close it.
        PreviewDone(error.Description);
    }
}

// Each preview ends here, whether it ran or failed to start; an empty text means it ran to its
// end. Preview is not reset at this point, since the call may come from that very object; the next
// preview or the end of the dialog releases it.
void frmConfig::PreviewDone(const QString& failure) {
    if (!failure.isEmpty())
        MsgBox(this, QStringLiteral("An error has occurred: ") + failure, MsgButtons::Ok, MsgIcon::None, Title);
    setEnabled(true);
    activateWindow();
}

// Qt calls this for Escape and for closing the window. cmdCancel_Click ends the dialog with done
// and must not call reject itself, or the two would call each other without end.
void frmConfig::reject() { cmdCancel_Click(); }

void frmConfig::About_Click() { AboutWindow().ShowModal(); }

void frmConfig::Contents_Click() { ShowHelpContents(this, Context.Designer.HelpFile); }

QString frmConfig::HomePageAddress() const { return HelpPageAddress(Context.Designer.HelpFile); }

// The menu entry asks first, while a click on the banner opens the page directly; both end in
// Picture1_Click.
void frmConfig::HomePage_Click() {
    if (MsgBox(this, QStringLiteral("Open the Glimmerhaven page in your browser?"), MsgButtons::YesNo, MsgIcon::Question,
               Title) == MsgResult::Yes)
        Picture1_Click();
}

void frmConfig::Picture1_Click() {
    // No browser: nothing to report, the user sees that no page opened.
    Browser::OpenAddress(HomePageAddress(), [](const QString&) {});
}
