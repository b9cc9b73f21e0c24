// The settings dialog on the offscreen platform with a private settings store: its load, the
// modes, the choosers, "Done" and "Cancel", the designer hand-over, the about box and the help menu.
#include "app/WindowContexts.h"
#include "config/frmConfig.h"

#include "ModalScript.h"
#include "TestSupport.h"
#include "config/Banner.h"
#include "config/ConfigRules.h"
#include "config/frmAbout.h"
#include "designer/frmDesigner.h"
#include "widgets/FileList.h"
#include "widgets/FolderList.h"
#include "platform/RunningProgram.h"
#include "platform/ScreenFit.h"
#include "platform/SettingsStore.h"
#include "platform/ShowPreview.h"
#include "core/ProgramState.h"
#include "config/Settings.h"

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QElapsedTimer>
#include <QThread>

#include <sys/stat.h>
#include <QTest>
#include <QUrl>

namespace {

// PATH for one test: a folder of the test's own, holding the programs it puts there.
class ScopedPath {
public:
    // Saved is filled before the body runs, so it holds the old PATH. The new value replaces the
    // old one whole: programs in the usual folders are not found unless the caller lists those
    // folders as well, separated by colons.
    explicit ScopedPath(const QString& folder) : Saved(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(folder)); }
    ~ScopedPath() { qputenv("PATH", Saved); }

private:
    QByteArray Saved;
};

// Runs the event loop until done() holds or 10 s have passed (a guard against hanging only).
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    // The short sleep keeps the loop from using a whole processor. done() is asked again in every
    // round and once more at the end, so it must be harmless to repeat; false means that the time
    // ran out.
    while (!done() && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

// A test first puts values into the store, then opens the dialog, works it through its controls or
// click handlers and reads back what Done stored. The store is read when the dialog is opened, so
// a value stored later is not seen by it. The dialog runs without Main here, so the fixture does
// the parts of Main's work the dialog needs.
class SettingsDialogTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        // A help page named by an earlier test would change what the help commands do. The
        // dissolve names belong to the state that Main prepares, and Combo1 offers them.
        Brindlewick::Startup.HelpFile.clear();
        FillDissolveNames(Brindlewick::Dissolve);
    }

    // Loads the store as Main does, then opens the dialog.
    frmConfig& Open() {
        // The order matters: Form_Load shows what LoadSettings put into the program state. A
        // second Open builds the new dialog before the old one is deleted, after which a reference
        // from the earlier call must not be used.
        LoadSettings(Brindlewick::Settings);
        Config = std::make_unique<frmConfig>(ProgramConfigContext());
        Config->Form_Load();
        return *Config;
    }

    // Writes the value as text, just as it stands in the store, so a test can also plant values
    // the dialog would not write itself.
    void Store(const char* key, const QString& value) {
        SettingsStore::SaveSetting("Glimmerhaven", "Settings", QString::fromLatin1(key), value);
    }
    // "(none)" comes back for a key that is absent, which tells it apart from a key stored with an
    // empty value, such as ImageListFile in Folder Mode.
    QString Stored(const char* key) const {
        return SettingsStore::GetSetting("Glimmerhaven", "Settings", QString::fromLatin1(key), "(none)");
    }
    bool StoreWritten() const { return QFile::exists(SettingsStore::StoreFile("Glimmerhaven")); }
    // The text box gives its lines back with a bare line feed, so they are turned into the CR LF
    // used by HelperText before comparing.
    QString Helper() const { return Config->txtHelper->toPlainText().replace("\n", "\r\n"); }

    std::unique_ptr<frmConfig> Config;
};

TEST_F(SettingsDialogTest, EmptyStoreOpensInFolderModeOnThePictures) {
    frmConfig& c = Open();
    EXPECT_EQ(c.windowTitle(), "Glimmerhaven Settings");
    // A first run shows the user's own pictures: there is no template yet to show.
    EXPECT_TRUE(c.chkFolderMode->isChecked());
    EXPECT_FALSE(c.chkTemplateMode->isChecked());
    EXPECT_EQ(c.Combo1->currentText(), "Normal");
    EXPECT_EQ(c.Combo1->count(), 15);
    EXPECT_EQ(c.txtImageListFile->text(), DefaultImagePath());
    // The path is shown, not edited: it takes no focus.
    EXPECT_EQ(c.txtImageListFile->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(c.txtImageListFile->isReadOnly());
    EXPECT_TRUE(c.chkKeepProportions->isChecked());
    EXPECT_EQ(c.ScrollInterval->value(), 10);
    EXPECT_EQ(c.lblDelayInterval->text(), "Delay Interval: 10 Seconds");
    // Bars that keep the value they start at show it too.
    EXPECT_EQ(c.lblDissolveDelay->text(), "Dissolve Delay: 0");
    EXPECT_EQ(c.lblDissolveSize->text(), "Dissolve Size: 10");
    EXPECT_EQ(c.ScrollMouseSensitivity->value(), 100);
    EXPECT_EQ(c.lblMouseSensitivity->text(), "Mouse Sensitivity: 100");
    EXPECT_TRUE(c.chkOrderSequential->isChecked() && c.chkOriginal->isChecked() && c.chkPositionCentered->isChecked());
    EXPECT_TRUE(c.cmdSelectFolder->isEnabled());
    EXPECT_FALSE(c.cmdSelectTemplate->isEnabled() || c.cmdEditTemplate->isEnabled() || c.cmdCreateTemplate->isEnabled());
    EXPECT_TRUE(Helper().startsWith("Glimmerhaven is currently in Folder Mode.\r\n"));
    // The dialog has not been shown, so isVisible would be false for its children; isVisibleTo
    // tells whether the frame would appear together with the dialog.
    EXPECT_TRUE(c.TextFrame->isVisibleTo(&c));
    // The bars' steps as the user feels them.
    EXPECT_EQ(c.ScrollDissolveSize->singleStep(), 2);
    EXPECT_EQ(c.ScrollDissolveSize->pageStep(), 10);
    EXPECT_EQ(c.ScrollInterval->maximum(), 120);
    EXPECT_EQ(c.ScrollMouseSensitivity->maximum(), 500);
    EXPECT_FALSE(StoreWritten());
}

// The texts name what the dialog has: the Template Mode text the buttons as they are labelled,
// and the Mouse Sensitivity bar what its number means.
TEST_F(SettingsDialogTest, TheTextsNameTheButtonsAndTheMeaningOfMouseSensitivity) {
    // 0 selects Template Mode; an empty store would open in Folder Mode.
    Store("AllImages", "0");
    frmConfig& c = Open();
    const QString text = Helper();
    EXPECT_TRUE(text.contains("Click Select, New or Edit.")) << text.toStdString();
    EXPECT_FALSE(text.contains("Create")) << text.toStdString();
    for (QPushButton* button : {c.cmdSelectTemplate, c.cmdCreateTemplate, c.cmdEditTemplate}) {
        // The & marks the access key in a label and is not part of the word. The blanks or the
        // period around the caption make sure it stands in the text as a word of its own.
        const QString caption = button->text().remove('&');
        EXPECT_TRUE(text.contains(" " + caption + " ") || text.contains(" " + caption + ".")) << caption.toStdString();
    }
    EXPECT_EQ(c.lblMouseSensitivityMeaning->text(), "Moves needed to end the show: fewer = more sensitive");
    EXPECT_TRUE(c.lblMouseSensitivityMeaning->isVisibleTo(&c));
    EXPECT_EQ(c.ScrollMouseSensitivity->toolTip(), c.lblMouseSensitivityMeaning->text());
    EXPECT_EQ(c.lblMouseSensitivity->text(), "Mouse Sensitivity: 100");
}

TEST_F(SettingsDialogTest, StoredValuesAreShown) {
    // Two values here do not fit: a dissolve type that is not in the list shows as Random, and an
    // IgnoreMouse of 7 leaves the box clear, as it is 1 that sets it. The other values appear as
    // they are stored.
    Store("DissolveType", "Warp Speed");
    Store("IgnoreMouse", "7");
    Store("FullScreen", "1");
    Store("ImageOrderRandom", "1");
    Store("ImageInterval", "5");
    Store("Blocks", "20");
    frmConfig& c = Open();
    EXPECT_EQ(c.Combo1->currentText(), "Random");
    EXPECT_FALSE(c.chkIgnoreMouse->isChecked());
    EXPECT_TRUE(c.chkFullScreen->isChecked());
    EXPECT_TRUE(c.chkOrderRandom->isChecked());
    EXPECT_EQ(c.lblDelayInterval->text(), "Delay Interval: 5 Seconds");  // 5 is where the bar starts
    EXPECT_EQ(c.lblDissolveSize->text(), "Dissolve Size: 20");
    c.ScrollInterval->setValue(7);
    EXPECT_EQ(c.lblDelayInterval->text(), "Delay Interval: 7 Seconds");
}

TEST_F(SettingsDialogTest, StandAloneModeLocksTheSource) {
    // -1 stands for yes, as IsStandAloneFile returns it. It has to be set before Open, because the
    // controls are locked while the dialog is loaded.
    Brindlewick::Startup.StandAloneMode = -1;
    frmConfig& c = Open();
    for (QWidget* w : std::initializer_list<QWidget*>{c.chkFolderMode, c.chkTemplateMode, c.cmdSelectFolder,
                                                      c.cmdSelectTemplate, c.cmdEditTemplate, c.cmdCreateTemplate})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_FALSE(c.chkFolderMode->isChecked() || c.chkTemplateMode->isChecked());
    // First the dialog is compared with HelperText, then HelperText with the words themselves, so
    // a failure tells whether the text or the showing of it changed.
    EXPECT_EQ(Helper(), HelperText(true, 0));
    EXPECT_EQ(HelperText(true, 0),
              "Glimmerhaven is running in Stand-Alone Mode.\r\nModify the Glimmerhaven settings by selecting the options at\r\n"
              "the bottom of this screen.\r\n\r\nClick Done when all options are to your liking.");
}

TEST_F(SettingsDialogTest, ModeBoxesCannotBeClearedByClicking) {
    const QString pictures = TempPath("pictures");
    QDir().mkpath(pictures);
    Store("ImagePath", pictures);
    frmConfig& c = Open();
    // A click on a check box that is set would normally clear it. Here the two boxes act like a
    // pair of radio buttons: the clicked one stays set and the other is cleared, so one source
    // remains chosen whatever the user clicks.
    c.chkFolderMode->click();
    EXPECT_TRUE(c.chkFolderMode->isChecked());
    EXPECT_FALSE(c.chkTemplateMode->isChecked());
    EXPECT_EQ(Brindlewick::Settings.AllImages, 1);
    // Entering Folder Mode shows the folder of the pictures.
    EXPECT_EQ(c.txtImageListFile->text(), pictures + "/");
    c.chkFolderMode->click();  // the set box, clicked again
    EXPECT_TRUE(c.chkFolderMode->isChecked());
    EXPECT_TRUE(Helper().startsWith("Glimmerhaven is currently in Folder Mode.\r\n"));
    EXPECT_TRUE(c.cmdSelectFolder->isEnabled());
    EXPECT_FALSE(c.cmdCreateTemplate->isEnabled());
    c.chkTemplateMode->click();
    EXPECT_TRUE(c.chkTemplateMode->isChecked());
    EXPECT_FALSE(c.chkFolderMode->isChecked());
}

TEST_F(SettingsDialogTest, DoneInFolderModeWritesTheFolder) {
    const QString pictures = TempPath("pictures");
    QDir().mkpath(pictures + "/summer");
    Store("AllImages", "1");
    Store("ImagePath", pictures);
    frmConfig& c = Open();
    c.cmdSelectFolder_Click();
    EXPECT_TRUE(c.FolderFrame->isVisibleTo(&c));
    EXPECT_FALSE(c.TextFrame->isVisibleTo(&c));
    // Choosing a folder in the list writes it to the text box at once, with a slash at its end,
    // and Done stores the same path.
    c.Dir2->SetPath(pictures + "/summer");
    EXPECT_EQ(c.txtImageListFile->text(), pictures + "/summer/");
    c.chkIgnoreMouse->setChecked(true);
    c.Combo1->setCurrentText("Normal");
    c.ScrollDissolveDelay->setValue(30);
    c.cmdExit_Click();
    EXPECT_EQ(Stored("ImagePath"), pictures + "/summer/");
    // Folder Mode has no template, so its name is stored empty rather than left as it was.
    EXPECT_EQ(Stored("ImageListFile"), "");
    EXPECT_EQ(Stored("AllImages"), "1");
    EXPECT_EQ(Stored("IgnoreMouse"), "1");
    EXPECT_EQ(Stored("DissolveDelay"), "30");
    EXPECT_EQ(Stored("DissolveType"), "Normal");
    QSettings file(SettingsStore::StoreFile("Glimmerhaven"), QSettings::IniFormat);
    file.beginGroup("Settings");
    // Done writes the full set of settings, not just those changed here. A new setting raises this
    // number.
    EXPECT_EQ(file.childKeys().size(), 18);
}

TEST_F(SettingsDialogTest, KeepProportionsIsShownAndStored) {
    Store("KeepProportions", "0");
    Store("FullScreen", "1");
    Store("AllImages", "1");
    frmConfig& c = Open();
    EXPECT_EQ(c.chkKeepProportions->text(), "Keep proportions");
    EXPECT_FALSE(c.chkKeepProportions->isChecked());
    // Beside the size options, for both sizes, and next after "Full Screen" on the keyboard.
    EXPECT_EQ(c.chkKeepProportions->parentWidget(), c.SizeFrame);
    // The box must stay usable for either size, so both size options are clicked in turn, ending
    // with Full Screen as it was stored.
    c.chkOriginal->click();
    EXPECT_TRUE(c.chkKeepProportions->isEnabled());
    c.chkFullScreen->click();
    EXPECT_TRUE(c.chkKeepProportions->isEnabled());
    EXPECT_EQ(c.chkFullScreen->nextInFocusChain(), c.chkKeepProportions);
    c.chkKeepProportions->click();
    c.cmdExit_Click();
    EXPECT_EQ(Stored("KeepProportions"), "1");
    EXPECT_EQ(Stored("FullScreen"), "1");
    // The first dialog is destroyed before the next one opens, so what the second one shows has
    // come through the store.
    Config.reset();
    frmConfig& again = Open();
    EXPECT_TRUE(again.chkKeepProportions->isChecked());
    again.chkKeepProportions->click();
    again.cmdExit_Click();
    EXPECT_EQ(Stored("KeepProportions"), "0");
}

TEST_F(SettingsDialogTest, BackdropCaptionScreensAndThisDayFirstAreShownAndStored) {
    // The defaults: black bars, no caption, each screen its own show, in order.
    Store("AllImages", "1");
    frmConfig& first = Open();
    EXPECT_FALSE(first.chkBackdrop->isChecked());
    EXPECT_EQ(first.cboCaption->currentText(), "No caption");
    EXPECT_EQ(first.cboScreens->currentText(), "Each screen its own show");
    EXPECT_TRUE(first.chkOrderSequential->isChecked());
    EXPECT_EQ(first.chkOrderThisDay->parentWidget(), first.OrderFrame);
    Config.reset();
    // The first four fields are values as they stand in the store, the last two the texts the
    // lists must show for them. Caption 0, 1 and 2 mean none, the date, and the date with the file
    // name; Screens 0, 1 and 2 mean the first screen, each its own, and one show across all; Order
    // 0, 1 and 2 mean in order, random, and this day first.
    struct Case {
        const char* Backdrop;
        const char* Caption;
        const char* Screens;
        const char* Order;
        const char* CaptionText;
        const char* ScreensText;
    } cases[] = {
        {"1", "2", "2", "2", "Date taken and file name", "One show across all screens"},
        {"0", "1", "0", "1", "Date taken", "First screen only"},
    };
    for (const Case& c : cases) {
        Store("Backdrop", c.Backdrop);
        Store("Caption", c.Caption);
        Store("Screens", c.Screens);
        Store("ImageOrderRandom", c.Order);
        frmConfig& dialog = Open();
        EXPECT_EQ(dialog.chkBackdrop->isChecked(), QByteArray(c.Backdrop) == "1");
        EXPECT_EQ(dialog.cboCaption->currentText(), c.CaptionText);
        EXPECT_EQ(dialog.cboScreens->currentText(), c.ScreensText);
        EXPECT_EQ(dialog.chkOrderThisDay->isChecked(), QByteArray(c.Order) == "2");
        EXPECT_EQ(dialog.chkOrderRandom->isChecked(), QByteArray(c.Order) == "1");
        // Changed and stored back.
        dialog.chkBackdrop->click();
        dialog.cboCaption->setCurrentIndex(0);
        dialog.cboScreens->setCurrentIndex(1);
        dialog.chkOrderSequential->click();
        dialog.cmdExit_Click();
        EXPECT_EQ(Stored("Backdrop"), QByteArray(c.Backdrop) == "1" ? "0" : "1");
        EXPECT_EQ(Stored("Caption"), "0");
        EXPECT_EQ(Stored("Screens"), "1");
        EXPECT_EQ(Stored("ImageOrderRandom"), "0");
        Config.reset();
    }
    // This day first, chosen in the dialog.
    frmConfig& again = Open();
    again.chkOrderThisDay->click();
    again.cmdExit_Click();
    EXPECT_EQ(Stored("ImageOrderRandom"), "2");
}

TEST_F(SettingsDialogTest, ShowKeysIsShownAndStored) {
    Store("AllImages", "1");
    frmConfig& c = Open();
    EXPECT_EQ(c.chkShowKeys->text(), "Arrow keys and Pause move through the show");
    EXPECT_TRUE(c.chkShowKeys->isChecked());  // on unless the user turns it off
    EXPECT_EQ(c.chkIgnoreMouse->nextInFocusChain(), c.chkShowKeys);
    // The box is on by default, so the first click turns it off, and the second dialog has to show
    // the stored 0 rather than the default.
    c.chkShowKeys->click();
    c.cmdExit_Click();
    EXPECT_EQ(Stored("ShowKeys"), "0");
    Config.reset();
    frmConfig& again = Open();
    EXPECT_FALSE(again.chkShowKeys->isChecked());
    again.chkShowKeys->click();
    again.cmdExit_Click();
    EXPECT_EQ(Stored("ShowKeys"), "1");
}

// The folder's file list and the Folder Mode text offer every picture the show reads, HEIC and
// AVIF among them, from the one list of formats.
TEST_F(SettingsDialogTest, FolderModeOffersEveryPictureFormat) {
    // HOME belongs to the whole process, so it is put back at the end. It has to be changed before
    // Open, which looks up the default picture folder.
    const QByteArray savedHome = qgetenv("HOME");
    const QString home = TempPath("home");
    QDir().mkpath(home + "/Pictures");
    // One byte of content is enough, since the list goes by the ending of the name, in either
    // letter case as c.HEIF shows. Two of the files must not appear: notes.txt and h.cur.
    for (const char* name : {"a.heic", "b.avif", "c.HEIF", "d.jpe", "e.ico", "f.wmf", "g.tiff", "notes.txt", "h.cur"})
        WriteFile(home + "/Pictures/" + name, "x");
    qputenv("HOME", QFile::encodeName(home));
    frmConfig& c = Open();
    c.chkFolderMode->click();
    EXPECT_EQ(c.File2->Names(), QStringList({"a.heic", "b.avif", "c.HEIF", "d.jpe", "e.ico", "f.wmf", "g.tiff"}));
    EXPECT_TRUE(Helper().contains("In this mode, all the images (GIF, JPEG, BMP, WMF, PNG, WebP, TIFF, HEIC, AVIF and ICO)\r\n"
                                  "in the folder you select will be displayed in the screen saver."))
        << Helper().toStdString();
    qputenv("HOME", savedHome);
}

TEST_F(SettingsDialogTest, FirstRunOpensInFolderModeOnTheUsersPictures) {
    const QByteArray savedHome = qgetenv("HOME");
    const QString home = TempPath("home");
    struct Case {
        const char* what;
        const char* userDirs;  // user-dirs.dirs in the configuration folder, or none
        QStringList folders;   // made under home
        QString expected;      // the folder shown, under home
    };
    // The folder named by the desktop comes first, then Pictures, then the home folder itself; a
    // named folder that does not exist is passed over. The first row has both Bilder and Pictures,
    // so it also shows which of them wins.
    const Case cases[] = {
        {"the desktop's pictures folder", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", {"Bilder", "Pictures"}, "/Bilder"},
        {"no user-dirs.dirs", nullptr, {"Pictures"}, "/Pictures"},
        {"a desktop folder that is gone", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", {"Pictures"}, "/Pictures"},
        {"no pictures folder at all", nullptr, {}, ""},
    };
    for (const Case& k : cases) {
        // Folders, desktop file and store of the case before would spoil this one: with a store
        // left behind it would not be a first run.
        QDir(home).removeRecursively();
        QFile::remove(ConfigFolder() + "/user-dirs.dirs");
        QFile::remove(SettingsStore::StoreFile("Glimmerhaven"));
        QDir().mkpath(home);
        for (const QString& folder : k.folders) QDir().mkpath(home + "/" + folder);
        if (k.userDirs) WriteFile(ConfigFolder() + "/user-dirs.dirs", k.userDirs);
        qputenv("HOME", QFile::encodeName(home));
        const QString shown = home + k.expected;
        FourQuarters(40, 30).save(shown + "/beach.png");
        FourQuarters(40, 30).save(shown + "/dunes.webp");
        WriteFile(shown + "/notes.txt", "not a picture");
        frmConfig& c = Open();
        EXPECT_TRUE(c.chkFolderMode->isChecked()) << k.what;
        EXPECT_EQ(c.txtImageListFile->text(), shown + "/") << k.what;
        EXPECT_EQ(c.Dir2->Path(), shown) << k.what;
        EXPECT_EQ(c.File2->Names(), QStringList({"beach.png", "dunes.webp"})) << k.what;
        c.cmdExit_Click();
        EXPECT_EQ(Stored("AllImages"), "1") << k.what;
        EXPECT_EQ(Stored("ImagePath"), shown + "/") << k.what;
        EXPECT_EQ(Stored("ImageListFile"), "") << k.what;
        Config.reset();
    }
    qputenv("HOME", savedHome);
}

TEST_F(SettingsDialogTest, DoneInTemplateModeChecksTheTemplate) {
    const QString shows = TempPath("shows");
    WriteFile(shows + "/a.txt", "SOUNDSYNC=1\r\n");
    struct Case {
        const char* what;
        QString text;
        int answer;          // the button pressed, 0 for no message at all
        const char* message;  // how the message begins
        bool written;
        bool stillOpen;
    };
    // After the text come the button pressed and the start of the message; the last two columns
    // say whether the store was written and whether the dialog is still open. A missing folder is
    // a question: OK stores the name all the same, Cancel goes back to the dialog. A folder given
    // in place of a file, or a missing file in an existing folder, is reported and the dialog
    // closes with nothing written.
    const Case cases[] = {
        {"a folder, as after an empty store", "/", QMessageBox::Ok, "An error has occurred: ", false, false},
        {"a missing file in a folder that is there", shows + "/b.txt", QMessageBox::Ok, "An error has occurred: ", false, false},
        {"a missing folder, OK", TempPath("gone/a.txt"), QMessageBox::Ok, "The Template File You Have Specified Does Not Exist",
         true, false},
        {"a missing folder, Cancel", TempPath("gone/a.txt"), QMessageBox::Cancel,
         "The Template File You Have Specified Does Not Exist", false, true},
        {"a template that is there", shows + "/a.txt", 0, "", true, false},
    };
    for (const Case& c : cases) {
        // Removed so that StoreWritten speaks of this case alone. The dialog is shown afterwards
        // because the last check asks whether Done has closed it.
        QFile::remove(SettingsStore::StoreFile("Glimmerhaven"));
        frmConfig& config = Open();
        config.show();
        config.chkTemplateMode->click();
        config.txtImageListFile->setText(c.text);
        QString message;
        {
            // Done waits inside the message box until it is answered, so the answer has to be
            // queued before the call. For the row without a message nothing is queued, and the
            // block ends the script before the results are looked at.
            ModalScript script;
            if (c.answer) script.AnswerMessage(c.answer, &message);
            config.cmdExit_Click();
        }
        if (c.answer) {
            EXPECT_TRUE(message.startsWith(QString::fromLatin1(c.message))) << c.what << ": " << message.toStdString();
        }
        EXPECT_EQ(StoreWritten(), c.written) << c.what;
        EXPECT_EQ(config.isVisible(), c.stillOpen) << c.what;
    }
    // Read after the loop from the last case, the one with a template that is there. Only the
    // file's name is stored under this key; its folder goes to ImagePath.
    EXPECT_EQ(Stored("ImageListFile"), "a.txt");
}

TEST_F(SettingsDialogTest, CancelWritesNothing) {
    frmConfig& c = Open();
    c.chkFolderMode->click();
    c.ScrollInterval->setValue(60);
    c.cmdCancel_Click();
    EXPECT_FALSE(StoreWritten());
}

TEST_F(SettingsDialogTest, TemplateChooserPutsTheFullPathInTheBox) {
    const QString shows = TempPath("shows");
    WriteFile(shows + "/show.txt", "x");
    frmConfig& c = Open();
    c.cmdSelectTemplate_Click();
    EXPECT_TRUE(c.TemplateFrame->isVisibleTo(&c));
    c.Dir1->SetPath(shows);
    c.File1->ClickFile("show.txt");
    EXPECT_EQ(c.txtImageListFile->text(), shows + "/show.txt");
    // A folder that ends in a slash gets no second one, and an empty folder adds none, or a bare
    // name would turn into a path from the root.
    EXPECT_EQ(MakeFullPath("/", "show.txt"), "/show.txt");
    EXPECT_EQ(MakeFullPath("", "show.txt"), "show.txt");
}

TEST_F(SettingsDialogTest, NewTemplateSavedInTheDesignerBecomesTheSelection) {
    Store("AllImages", "0");
    const QString shows = TempPath("shows");
    QDir().mkpath(shows);
    frmConfig& c = Open();
    ModalScript script;
    // Steps are queued because cmdCreateTemplate_Click does not return while the designer is open.
    // The first step works the designer; its cmdSave_Click opens a file dialog in turn, which the
    // second step, SaveAs, answers with the path. After that the designer is left and its template
    // becomes the selection.
    script.Then([](QWidget* window) {
              auto* designer = qobject_cast<frmDesigner*>(window);
              ASSERT_NE(designer, nullptr);
              EXPECT_EQ(designer->TemplateName, "");
              designer->cmdSave_Click();
              designer->cmdOk_Click();
          })
        .SaveAs(shows + "/a.txt");
    c.cmdCreateTemplate_Click();
    EXPECT_EQ(c.txtImageListFile->text(), shows + "/a.txt");
    EXPECT_EQ(Brindlewick::Settings.ImagePath, shows + "/");
    EXPECT_EQ(Brindlewick::Settings.ImageListFile, "a.txt");
    EXPECT_TRUE(QFile::exists(shows + "/a.txt"));
}

// Looking into the designer and leaving it without a template changes nothing of the source.
TEST_F(SettingsDialogTest, DesignerLeftWithoutATemplateKeepsTheSource) {
    const QString pictures = TempPath("pictures");
    QDir().mkpath(pictures);
    // Each entry is one way out of the designer. Neither saves a template, so the dialog must go
    // on with the folder it had.
    const struct {
        const char* what;
        std::function<void(frmDesigner*)> leave;
    } cases[] = {
        {"Exit", [](frmDesigner* d) { d->cmdOk_Click(); }},
        {"the window's close", [](frmDesigner* d) { d->reject(); }},
    };
    for (const auto& k : cases) {
        QFile::remove(SettingsStore::StoreFile("Glimmerhaven"));
        Store("AllImages", "0");
        Store("ImagePath", pictures + "/");
        frmConfig& c = Open();
        {
            ModalScript script;
            script.Then([&k](QWidget* window) {
                auto* designer = qobject_cast<frmDesigner*>(window);
                ASSERT_NE(designer, nullptr);
                k.leave(designer);
            });
            c.cmdCreateTemplate_Click();
        }
        EXPECT_EQ(c.txtImageListFile->text(), pictures + "/") << k.what;
        EXPECT_EQ(Brindlewick::Settings.ImagePath, pictures + "/") << k.what;
        // Changing to Folder Mode shows the folder of the pictures again, so a path lost on the
        // way would be noticed here or in the store after Done.
        c.chkFolderMode->click();
        EXPECT_EQ(c.txtImageListFile->text(), pictures + "/") << k.what;
        c.cmdExit_Click();
        EXPECT_EQ(Stored("ImagePath"), pictures + "/") << k.what;
        EXPECT_EQ(Stored("AllImages"), "1") << k.what;
        Config.reset();
    }
}

TEST_F(SettingsDialogTest, EditHandsTheBoxToTheDesigner) {
    Store("AllImages", "0");
    const QString shows = TempPath("shows");
    WriteFile(shows + "/b.txt", "SOUNDSYNC=2\r\n");
    frmConfig& c = Open();
    // The path is set in the box and not in the store, so the title of the designer proves that
    // Edit takes the box as it stands.
    c.txtImageListFile->setText(shows + "/b.txt");
    ModalScript script;
    script.Then([shows](QWidget* window) {
        auto* designer = qobject_cast<frmDesigner*>(window);
        ASSERT_NE(designer, nullptr);
        EXPECT_EQ(designer->windowTitle(), "Template Designer - " + shows + "/b.txt");
        designer->cmdOk_Click();
    });
    c.cmdEditTemplate_Click();
    EXPECT_EQ(Brindlewick::Settings.ImageListFile, "b.txt");
}

TEST_F(SettingsDialogTest, AboutBoxShowsTheVersionAndOpensTheHelpPage) {
    const QString help = TempPath("doc/Glimmerhaven.html");
    WriteFile(help, "<html></html>");
    Brindlewick::Startup.HelpFile = help;
    frmConfig& c = Open();
    // No xdg-open: the address goes to Qt's desktop services, where the recorder takes it.
    ScopedPath noOpener(TempPath("empty-bin"));
    UrlRecorder browser({"file", "https", "http"});
    ModalScript script;
    script.Then([help](QWidget* window) {
        auto* about = qobject_cast<frmAbout*>(window);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->windowTitle(), "About Glimmerhaven");
        EXPECT_EQ(about->lblVersion->text(), "Version 5.9.1");
        EXPECT_EQ(about->lblTitle->text(), "Glimmerhaven");
        EXPECT_EQ(about->Label1->text(), QUrl::fromLocalFile(help).toString());
        about->cmdHomePage->click();
        about->cmdOk->click();
    });
    c.About_Click();
    EXPECT_EQ(browser.Opened, QStringList({QUrl::fromLocalFile(help).toString()}));
}

// A program with no help page installed (run from its build folder) shows no address of one, and
// the about box names the program only, no maker's placeholder.
TEST_F(SettingsDialogTest, WithoutAnInstalledHelpPageTheAboutBoxShowsNoAddress) {
    // What is found depends on the machine the test runs on, so both answers are allowed: none, or
    // a file that is there. The field is then cleared, to have the case without a page in any
    // event.
    const QString found = RunningProgram::HelpFile();
    EXPECT_TRUE(found.isEmpty() || QFileInfo(found).isFile()) << found.toStdString();
    Brindlewick::Startup.HelpFile.clear();
    frmConfig& c = Open();
    ModalScript script;
    script.Then([](QWidget* window) {
        auto* about = qobject_cast<frmAbout*>(window);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->Label1->text(), "");
        EXPECT_FALSE(about->cmdHomePage->isEnabled());
        for (QLabel* label : about->findChildren<QLabel*>())
            EXPECT_FALSE(label->text().contains("Brindlewick")) << label->text().toStdString();
        about->cmdOk->click();
    });
    c.About_Click();
}

TEST_F(SettingsDialogTest, HomePageAsksFirstAndTheBannerDoesNot) {
    const QString help = TempPath("doc/Glimmerhaven.html");
    WriteFile(help, "<html></html>");
    Brindlewick::Startup.HelpFile = help;
    frmConfig& c = Open();
    // No xdg-open: the address goes to Qt's desktop services, where the recorder takes it.
    ScopedPath noOpener(TempPath("empty-bin"));
    UrlRecorder browser({"file", "https", "http"});
    {
        ModalScript script;
        QString question;
        // No must leave the browser alone; Yes and the click on the banner then open the page once
        // each, which gives the 1 and the 2 counted below.
        script.AnswerMessage(QMessageBox::No, &question);
        c.HomePage_Click();
        EXPECT_EQ(question, "Open the Glimmerhaven page in your browser?");
    }
    EXPECT_TRUE(browser.Opened.isEmpty());
    {
        ModalScript script;
        script.AnswerMessage(QMessageBox::Yes);
        c.HomePage_Click();
    }
    ASSERT_EQ(browser.Opened.size(), 1);
    EXPECT_EQ(browser.Opened[0], QUrl::fromLocalFile(help).toString());
    {
        // An empty script: the banner is expected to open the page with no question. The dialog is
        // shown so that the click can reach the picture.
        ModalScript none;
        c.show();
        QTest::mouseClick(c.Picture1, Qt::LeftButton);
    }
    EXPECT_EQ(browser.Opened.size(), 2);
}

// "Done" with a store that cannot be written: the reason in a box, the old store whole, and the
// dialog still open with the user's choices.
TEST_F(SettingsDialogTest, ASaveThatFailsSaysWhyAndStaysOpen) {
    // The file is written in a folder of its own, which then serves read-only as the place of the
    // store. AllImages=1 matters: in Folder Mode Done has no template to check and goes straight
    // to the saving that has to fail.
    WriteFile(TempPath("store/Glimmerhaven.conf"), "[Settings]\nImageInterval=7\nAllImages=1\nImagePath=/\n");
    ReadOnlyFolder folder(TempPath("store"), ConfigFolder() + "/Glimmerhaven");
    ASSERT_TRUE(folder.Ready()) << "no read-only folder can be made here";
    const QByteArray before = ReadFile(SettingsStore::StoreFile("Glimmerhaven"));
    frmConfig& c = Open();
    EXPECT_EQ(c.ScrollInterval->value(), 7);
    c.show();
    c.ScrollInterval->setValue(42);
    QString message;
    {
        ModalScript script;
        script.AnswerMessage(QMessageBox::Ok, &message);
        c.cmdExit->click();
    }
    EXPECT_TRUE(message.startsWith("An error has occurred: The settings could not be saved to " +
                                   SettingsStore::StoreFile("Glimmerhaven")))
        << message.toStdString();
    // Which reason the system gives depends on how the folder was made read-only, so both are
    // accepted.
    EXPECT_TRUE(message.contains("Read-only file system") || message.contains("Permission denied")) << message.toStdString();
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.ScrollInterval->value(), 42);
    EXPECT_EQ(ReadFile(SettingsStore::StoreFile("Glimmerhaven")), before);
    c.hide();
}

// Preview runs the show with the settings as they stand in the dialog, saves nothing, and comes
// back to the dialog as it was; in Stand-Alone Mode it is the default button.
TEST_F(SettingsDialogTest, PreviewRunsTheShowWithTheDialogsSettingsAndComesBack) {
    const QString pictures = TempPath("pictures");
    QDir().mkpath(pictures);
    Store("AllImages", "1");
    Store("ImagePath", pictures + "/");
    QFile::copy(SettingsStore::StoreFile("Glimmerhaven"), TempPath("before.conf"));
    const QByteArray before = ReadFile(SettingsStore::StoreFile("Glimmerhaven"));
    frmConfig& c = Open();
    c.show();
    c.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
    EXPECT_TRUE(c.cmdExit->isDefault());
    EXPECT_FALSE(c.cmdPreview->isDefault());
    std::vector<Brindlewick::SettingsState> runs;
    bool enabledDuring = true;
    frmConfig::PreviewEnded ended;
    // The show is replaced by a function that notes its settings and keeps the callback. The test
    // thus decides when the show ends and can look at the dialog until then. isEnabled is read
    // inside the call because the dialog must be disabled before the show starts, not after.
    c.RunPreview = [&](const Brindlewick::SettingsState& s, frmConfig::PreviewEnded whenEnded) {
        runs.push_back(s);
        enabledDuring = c.isEnabled();
        ended = std::move(whenEnded);
    };
    c.ScrollInterval->setValue(3);
    c.ScrollDissolveDelay->setValue(40);
    c.ScrollDissolveSize->setValue(26);
    c.ScrollMouseSensitivity->setValue(250);
    c.Combo1->setCurrentText("Top To Bottom");
    c.chkIgnoreMouse->setChecked(true);
    c.chkPositionRandom->click();
    {
        ModalScript none;
        EXPECT_EQ(c.cmdPreview->shortcut(), QKeySequence(QStringLiteral("Alt+P")));  // its access key
        c.cmdPreview->click();
    }
    ASSERT_EQ(runs.size(), 1u);
    const Brindlewick::SettingsState& s = runs[0];
    EXPECT_EQ(s.ImageInterval, 3);
    EXPECT_EQ(s.DissolveDelay, 40);
    EXPECT_EQ(s.Blocks, 26);
    EXPECT_EQ(s.MouseSensitivity, 250);
    EXPECT_EQ(s.DissolveType, "Top To Bottom");
    EXPECT_EQ(s.IgnoreMouse, 1);
    EXPECT_EQ(s.ImagePositionRandom, 1);
    EXPECT_EQ(s.AllImages, 1);
    EXPECT_EQ(s.ImagePath, pictures + "/");
    EXPECT_EQ(s.ImageListFile, "");
    EXPECT_FALSE(enabledDuring);  // the dialog waits while the show runs
    // The click has returned while the show still runs: the dialog answers its events, disabled.
    EXPECT_TRUE(c.isVisible());
    EXPECT_FALSE(c.isEnabled());
    ASSERT_TRUE(ended);
    // An empty text means that the show ended without a failure; the dialog is enabled again with
    // its values as they were.
    ended(QString());
    EXPECT_TRUE(c.isVisible() && c.isEnabled());
    EXPECT_EQ(ReadFile(SettingsStore::StoreFile("Glimmerhaven")), before);  // nothing saved
    EXPECT_EQ(c.ScrollInterval->value(), 3);
    c.hide();

    Config.reset();
    Brindlewick::Startup.StandAloneMode = -1;
    frmConfig& alone = Open();
    EXPECT_TRUE(alone.cmdPreview->isDefault());
    EXPECT_FALSE(alone.cmdExit->isDefault());
    EXPECT_TRUE(alone.cmdPreview->isEnabled());
    runs.clear();
    // This time the end is told before RunPreview has returned, so the dialog must cope with a
    // callback that comes inside the call.
    alone.RunPreview = [&](const Brindlewick::SettingsState& settings, frmConfig::PreviewEnded whenEnded) {
        runs.push_back(settings);
        whenEnded(QString());
    };
    alone.show();
    alone.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&alone));
    {
        ModalScript none;
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &alone, Qt::Key_Return);  // the obvious action
    }
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_TRUE(alone.isVisible());
    alone.hide();
}

// The preview's own store holds the settings it was given, and the user's store is not touched.
TEST_F(SettingsDialogTest, PreviewStoreIsPrivate) {
    ShowPreview preview;
    Brindlewick::SettingsState settings;
    settings.ImagePath = "/pictures/";
    settings.ImageInterval = 17;
    settings.DissolveType = "Normal";
    // The file is named explicitly, so the settings go to the preview's folder and the user's own
    // store is not even created.
    SaveSettings(settings, SettingsStore::StoreFileIn(preview.ConfigFolder(), "Glimmerhaven"));
    QSettings written(preview.ConfigFolder() + "/Glimmerhaven/Glimmerhaven.conf", QSettings::IniFormat);
    EXPECT_EQ(written.value("Settings/ImageInterval").toString(), "17");
    EXPECT_EQ(written.value("Settings/ImagePath").toString(), "/pictures/");
    EXPECT_FALSE(StoreWritten());
}

// The preview's show runs in a process of its own while the caller's event loop goes on: Start
// returns at once, the end is told once from the event loop, a show that cannot start says why,
// and a preview that goes first takes its show with it and tells nobody.
TEST_F(SettingsDialogTest, PreviewRunsItsShowWithoutWaitingForIt) {
    const QString seen = TempPath("seen"), script = TempPath("show.sh");
    // The script waits at its first command until something opens the fifo for writing, then
    // writes down XDG_CONFIG_HOME and its arguments. That shows which store the show would read
    // and that it was started with /S.
    WriteFile(script, QStringLiteral("#!/bin/sh\nread go < \"%1.go\"\necho \"$XDG_CONFIG_HOME $*\" > \"%1\"\n").arg(seen).toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(mkfifo(QFile::encodeName(seen + ".go").constData(), 0600), 0);
    struct Case {
        const char* Name;
        QString Program;
        bool Starts;
    };
    for (const Case& c : {Case{"a show", script, true}, Case{"no such program", TempPath("missing"), false}}) {
        SCOPED_TRACE(c.Name);
        ShowPreview preview;
        preview.Program = c.Program;
        std::vector<QString> ends;
        preview.Start([&](const QString& failure) { ends.push_back(failure); });
        // This holds for the program that does not exist too: its failure is told later, from the
        // event loop.
        EXPECT_TRUE(ends.empty()) << "told inside Start";
        if (c.Starts) {
            // The show waits on the fifo until the test opens it: nothing has ended while the loop runs.
            QTest::qWait(100);
            EXPECT_TRUE(ends.empty());
            // Opening the fifo for writing waits in turn until the script has opened it for
            // reading, so the script is surely running by then. The line written lets its read
            // finish and the script come to its end.
            QFile go(seen + ".go");
            ASSERT_TRUE(go.open(QIODevice::WriteOnly));
            go.write("go\n");
            go.close();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ends.empty(); }, 10000));
        QTest::qWait(50);
        ASSERT_EQ(ends.size(), 1u);
        if (c.Starts) {
            EXPECT_EQ(ends[0], QString());
            EXPECT_EQ(ReadFile(seen), (preview.ConfigFolder() + " /S\n").toUtf8());
        } else {
            EXPECT_TRUE(ends[0].startsWith("The show could not be started: ")) << ends[0].toStdString();
        }
    }
    {
        // Left alone, sleep would run for 30 s. Deleting the preview has to end it at once, and
        // the bound of 5 s lies far enough from both to tell the two apart on a slow machine. The
        // wait afterwards gives a late callback the chance to show itself.
        auto preview = std::make_unique<ShowPreview>();
        preview->Program = QStringLiteral("/bin/sleep");
        preview->Arguments = {QStringLiteral("30")};
        bool told = false;
        preview->Start([&](const QString&) { told = true; });
        QTest::qWait(100);
        QElapsedTimer clock;
        clock.start();
        preview.reset();
        EXPECT_LT(clock.elapsed(), 5000) << "the show outlived its preview";
        QTest::qWait(50);
        EXPECT_FALSE(told);
    }
}

// A show that cannot be started is said in a message box once the dialog hears of it, and the
// dialog comes back.
TEST_F(SettingsDialogTest, PreviewThatCannotStartSaysWhy) {
    frmConfig& c = Open();
    c.show();
    frmConfig::PreviewEnded ended;
    c.RunPreview = [&](const Brindlewick::SettingsState&, frmConfig::PreviewEnded whenEnded) { ended = std::move(whenEnded); };
    c.cmdPreview->click();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(c.isEnabled());
    QString text;
    {
        ModalScript script;
        script.AnswerMessage(QMessageBox::Ok, &text);
        // The dialog opens its message box inside this call. Pending at 0 shows that the queued
        // answer was used, so the box did appear.
        ended(QStringLiteral("The show could not be started: no such file"));
        EXPECT_EQ(script.Pending(), 0);
    }
    EXPECT_EQ(text, "An error has occurred: The show could not be started: no such file");
    EXPECT_TRUE(c.isEnabled());
    c.hide();
}

// By keyboard alone: Tab reaches every bar in turn, the arrow keys move it by its small step and
// PageUp/PageDown by its large step, and the bar with the focus shows it.
TEST_F(SettingsDialogTest, KeyboardWalkChangesEveryBar) {
    frmConfig& c = Open();
    c.show();
    c.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
    // Each row follows two presses of Right, one of PageDown and one of Left. With steps of 2 and
    // 10, Dissolve Size goes 10, 14, 24, 22; Delay Interval has 1 for both steps and goes 10, 12,
    // 13, 12. The rows stand in the order of the Tab key.
    const struct {
        QScrollBar* bar;
        int start, afterRight, afterPageDown, afterLeft;
    } bars[] = {
        {c.ScrollInterval, 10, 12, 13, 12},             // small step 1, large step 1
        {c.ScrollDissolveDelay, 0, 2, 12, 11},          // large step 10
        {c.ScrollDissolveSize, 10, 14, 24, 22},         // small step 2
        {c.ScrollMouseSensitivity, 100, 102, 112, 111},
    };
    c.cboScreens->setFocus();  // the last stop before the bars
    for (const auto& b : bars) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), b.bar) << b.bar->objectName().toStdString();
        QImage unfocused = b.bar->grab().toImage();
        EXPECT_EQ(b.bar->value(), b.start);
        QTest::keyClick(b.bar, Qt::Key_Right);
        QTest::keyClick(b.bar, Qt::Key_Right);
        EXPECT_EQ(b.bar->value(), b.afterRight);
        QTest::keyClick(b.bar, Qt::Key_PageDown);
        EXPECT_EQ(b.bar->value(), b.afterPageDown);
        QTest::keyClick(b.bar, Qt::Key_Left);
        EXPECT_EQ(b.bar->value(), b.afterLeft);
        // The focus frame: the bar looks different with the focus than without.
        const QImage focused = b.bar->grab().toImage();
        // The value is the same in both pictures, so a difference comes from the focus. The focus
        // is then given back, or the next Tab would not start from this bar.
        b.bar->clearFocus();
        unfocused = b.bar->grab().toImage();
        EXPECT_NE(focused, unfocused);
        b.bar->setFocus();
    }
    EXPECT_EQ(c.lblDelayInterval->text(), "Delay Interval: 12 Seconds");
    EXPECT_EQ(c.lblMouseSensitivity->text(), "Mouse Sensitivity: 111");
    // Done stores what the keys chose.
    c.chkFolderMode->click();
    c.cmdExit_Click();
    EXPECT_EQ(Stored("ImageInterval"), "12");
    EXPECT_EQ(Stored("DissolveDelay"), "11");
    EXPECT_EQ(Stored("Blocks"), "22");
    EXPECT_EQ(Stored("MouseSensitivity"), "111");
}

// Letters typed in a folder list jump to the folder that begins with them.
TEST_F(SettingsDialogTest, FolderListsJumpByTypedLetters) {
    const QString root = TempPath("tree");
    for (const char* name : {"apples", "bananas", "berries", "cherries"}) QDir().mkpath(root + "/" + name);
    FolderList list;
    list.SetPath(root);
    list.show();
    list.setFocus();
    const auto current = [&list] { return list.FolderAt(list.currentRow()); };
    QTest::keyClicks(&list, "c");
    EXPECT_EQ(current(), root + "/cherries");
    // Letters typed within the input interval are read as one word. The wait lets it run out, so
    // that "be" starts a new search instead of looking for "cbe".
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(&list, "be", Qt::NoModifier, 0);
    EXPECT_EQ(current(), root + "/berries");
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    // The search goes on after berries, finds nothing more with b below it and wraps round to
    // bananas.
    QTest::keyClicks(&list, "b");
    EXPECT_EQ(current(), root + "/bananas");  // a single letter moves on from where it stands
    // Typing moves only the current row; Return is what opens the folder and changes the path.
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(list.Path(), root + "/bananas");
}

// Shrunk to a screen smaller than it would like (as at scale 2 on 1920x1080), the dialog scrolls
// its contents and keeps Done and Cancel in sight.
TEST_F(SettingsDialogTest, ShrunkToTheScreenItScrollsAndKeepsDoneInSight) {
    frmConfig& c = Open();
    c.show();
    const QRect room = c.screen()->availableGeometry();
    c.resize(c.width() * 3, c.height() * 3);
    ScreenFit::Fit(&c);
    EXPECT_LE(c.width(), room.width());
    EXPECT_LE(c.height(), room.height());
    EXPECT_TRUE(room.contains(QRect(c.pos(), c.size())));
    // Low enough that the contents no longer fit, which gives the scroll bar the range checked at
    // the end; the wait lets the new layout take effect.
    c.resize(c.width(), 300);
    QTest::qWait(20);
    for (QPushButton* button : {c.cmdExit, c.cmdCancel, c.cmdPreview}) {
        const QRect at(button->mapTo(&c, QPoint(0, 0)), button->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), c.size()).contains(at)) << button->text().toStdString();
        // Lying inside the dialog is not enough: a button scrolled out of the area's view would
        // have an empty visible region.
        EXPECT_FALSE(button->visibleRegion().isEmpty()) << button->text().toStdString();
    }
    auto* scroll = c.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    c.hide();
}

TEST_F(SettingsDialogTest, ContentsWithoutAHelpFile) {
    frmConfig& c = Open();
    // SetUp has cleared the help file, so a message box is expected instead of a page.
    // Contents_Click returns once the script has accepted it.
    ModalScript script;
    script.Then([](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Glimmerhaven Settings");
        box->accept();
    });
    c.Contents_Click();
}

// Help > Contents hands the page to xdg-open; when no browser takes it (xdg-open ends with an
// error, as it does with no browser installed), a message says so and where the page is.
TEST_F(SettingsDialogTest, ContentsWithoutABrowserSaysWhereTheHelpPageIs) {
    const QString help = TempPath("doc/Glimmerhaven.html");
    WriteFile(help, "<html></html>");
    Brindlewick::Startup.HelpFile = help;
    const QString bin = TempPath("bin");
    const QString opened = TempPath("opened");
    // A stand-in for xdg-open: it records what it was given, then fails as xdg-open does without
    // a browser (exit status 3), or succeeds.
    const auto opener = [&](int status) {
        // arg fills %1 with the file to write and each %2 with the status; %s has no number and is
        // left for printf. The record is removed at the end, so finding it again proves that the
        // new script has run.
        WriteFile(bin + "/xdg-open", QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n"
                                                    "[ %2 -eq 0 ] || echo \"xdg-open: no method available for opening '$1'\" >&2\n"
                                                    "exit %2\n")
                                         .arg(opened)
                                         .arg(status)
                                         .toUtf8());
        QFile::setPermissions(bin + "/xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(opened);
    };
    // The test's folder stands first, so its xdg-open is found before one installed on the
    // machine.
    ScopedPath path(bin + ":/bin:/usr/bin");
    frmConfig& c = Open();
    c.show();
    opener(3);
    QString message;
    {
        ModalScript script;
        script.AnswerMessage(QMessageBox::Ok, &message);
        c.Contents_Click();
        // Contents_Click does not wait for xdg-open to end, so the message comes later from the
        // event loop. The script must live until then to answer it.
        EXPECT_TRUE(WaitFor([&] { return !message.isEmpty(); })) << "no message";
    }
    EXPECT_EQ(ReadFile(opened), QUrl::fromLocalFile(help).toEncoded());
    EXPECT_TRUE(message.startsWith("No browser could show the help page")) << message.toStdString();
    EXPECT_TRUE(message.contains("no method available")) << message.toStdString();
    EXPECT_TRUE(message.endsWith("The help page is " + help)) << message.toStdString();

    // A browser took the page: no word.
    opener(0);
    {
        ModalScript none;
        c.Contents_Click();
        EXPECT_TRUE(WaitFor([&] { return QFile::exists(opened); }));
        // Long enough for a message to come, had there been one.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(none.Seen, 0);
    }
    c.hide();
}

}  // namespace

namespace {

// Takes over the whole fixture; a class of its own gives the test below a suite name of its own.
class SubfoldersDialogTest : public SettingsDialogTest {};

TEST_F(SubfoldersDialogTest, IncludeSubfoldersIsShownBesideTheFolderStoredAndTheListSaysHowManyPicturesTheTreeHolds) {
    const QString pictures = TempPath("pictures");
    // The numbers to come: with subfolders a.jpg, b.png, 2023/c.jpg and 2023/Holiday/d.webp make
    // 4, as notes.txt is no picture and .hidden is not counted. Without them a.jpg and b.png make
    // 2, and in 2023 only c.jpg is left, which also tries the singular "1 picture".
    for (const char* name : {"a.jpg", "b.png", "notes.txt", "2023/c.jpg", "2023/Holiday/d.webp", ".hidden/e.jpg"})
        WriteFile(pictures + "/" + name, "x");
    Store("AllImages", "1");
    Store("ImagePath", pictures + "/");
    frmConfig& c = Open();
    EXPECT_EQ(c.chkIncludeSubfolders->text(), "Include subfolders");
    // On by default, beside the chosen folder, next after the folder's Select on the keyboard.
    EXPECT_TRUE(c.chkIncludeSubfolders->isChecked());
    EXPECT_TRUE(c.chkIncludeSubfolders->isEnabled());
    EXPECT_EQ(c.cmdSelectFolder->nextInFocusChain(), c.chkIncludeSubfolders);
    c.cmdSelectFolder_Click();
    EXPECT_TRUE(c.lblPictureCount->isVisibleTo(&c));
    // The count need not be there at once, so the test waits for the text to become the expected
    // one. 30 s is only the limit for giving up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.lblPictureCount->text() == "4 pictures in this folder and its subfolders"; }, 30000))
        << c.lblPictureCount->text().toStdString();
    c.chkIncludeSubfolders->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.lblPictureCount->text() == "2 pictures in this folder"; }, 30000))
        << c.lblPictureCount->text().toStdString();
    c.Dir2->SetPath(pictures + "/2023");
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.lblPictureCount->text() == "1 picture in this folder"; }, 30000))
        << c.lblPictureCount->text().toStdString();
    c.cmdExit_Click();
    EXPECT_EQ(Stored("IncludeSubfolders"), "0");
    Config.reset();
    frmConfig& again = Open();
    EXPECT_FALSE(again.chkIncludeSubfolders->isChecked());
    // Template Mode has no folder tree.
    again.chkTemplateMode->click();
    EXPECT_FALSE(again.chkIncludeSubfolders->isEnabled());
    // Back in Folder Mode first, since the box is disabled in Template Mode and a click on it
    // would do nothing.
    again.chkFolderMode->click();
    again.chkIncludeSubfolders->click();
    again.cmdExit_Click();
    EXPECT_EQ(Stored("IncludeSubfolders"), "1");
}

}  // namespace
