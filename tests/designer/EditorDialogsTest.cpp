// The item editor, the template load dialog, the image viewer and the sound player on their own.
#include "app/WindowContexts.h"
#include "designer/frmEdit.h"

#include "../show/FakeMediaPlayer.h"
#include "ModalScript.h"
#include "TestSupport.h"
#include "designer/frmLoad.h"
#include "designer/frmPlay.h"
#include "designer/frmView.h"
#include "widgets/FileList.h"
#include "widgets/FolderList.h"
#include "core/PlatformError.h"
#include "core/ProgramState.h"
#include "config/Settings.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QScreen>

namespace {

// Drives the editor, load, viewer and player forms by calling their handlers directly, with no
// main form around them. The editor fixture builds a media folder on disk and a loaded frmEdit.
// Its tests then mostly follow one path: InitEdit sets the item, list clicks or text changes raise
// the Clicked flags, and Ok or Cancel settles what the Selection fields hold. A window that opens
// modally blocks its caller, so its ModalScript has to be set up before the call that opens it.
// The load dialog has a smaller fixture of its own.
class EditorTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        FillDissolveNames(Brindlewick::Dissolve);
        Folder = TempPath("media");
        QDir().mkpath(Folder + "/inner");
        // The files cover the list filters: mixed-case extensions, a picture that can't be
        // decoded, a hidden file and a text file that must stay out, and two sounds.
        FourQuarters(40, 30).save(Folder + "/a.jpg");
        FourQuarters(40, 30).save(Folder + "/B.JPEG");
        WriteFile(Folder + "/broken.gif", "not a picture");
        WriteFile(Folder + "/notes.txt", "text");
        WriteFile(Folder + "/.hidden.jpg", "x");
        WriteFile(Folder + "/tune.mp3", "x");
        WriteFile(Folder + "/chime.WAV", "x");
        Edit = std::make_unique<frmEdit>(ProgramDesignerContext());
        // The factory is set before any test can press Play. It hands ownership to the caller and
        // keeps only a raw pointer, so that tests can look at the fake.
        Edit->MakePlayer = [this] {
            auto player = std::make_unique<FakeMediaPlayer>();
            Player = player.get();
            return player;
        };
        Edit->Form_Load();
        Edit->Dir1->SetPath(Folder);
        Edit->Dir2->SetPath(Folder);
    }

    QString Folder;
    std::unique_ptr<frmEdit> Edit;
    // Not owned, and null until the editor asks for a player.
    FakeMediaPlayer* Player = nullptr;
};

TEST_F(EditorTest, ListsAndTransitionNames) {
    // The order ignores case: a case-sensitive sort would put B.JPEG before a.jpg.
    EXPECT_EQ(Edit->File1->Names(), QStringList({"a.jpg", "B.JPEG", "broken.gif"}));
    EXPECT_EQ(Edit->File2->Names(), QStringList({"chime.WAV", "tune.mp3"}));
    ASSERT_EQ(Edit->cmboDissolve->count(), 15);
    EXPECT_EQ(Edit->cmboDissolve->itemText(0), "Random");
    EXPECT_EQ(Edit->cmboDissolve->itemText(1), "Normal");
    // The folder list leads from the root down to the folder, then its subfolders.
    EXPECT_EQ(Edit->Dir1->FolderAt(0), "/");
    EXPECT_EQ(Edit->Dir1->FolderAt(Edit->Dir1->count() - 1), Folder + "/inner");
    EXPECT_EQ(Edit->windowTitle(), "Template Edit");
}

TEST_F(EditorTest, TransitionsWithoutAndOutsideTheTable) {
    struct Case {
        const char* given;
        const char* shown;
        bool touched;
    } cases[] = {{"", "Random", true}, {"Warp", "Random", false}, {"normal", "Random", false}, {"Normal", "Normal", false}};
    for (const Case& c : cases) {
        Edit->InitEdit("a.jpg", "", c.given, "");
        EXPECT_EQ(Edit->cmboDissolve->currentText(), c.shown) << c.given;
        EXPECT_EQ(Edit->DissolveClicked, c.touched) << c.given;
        ModalScript none;
        Edit->cmdOk_Click();
        // Ok takes the text shown, whatever the flag says: "Warp" comes out as "Random" with
        // DissolveClicked still false.
        EXPECT_EQ(Edit->DissolveSelection, c.shown) << c.given;
    }
}

TEST_F(EditorTest, OkTakesTheListsAsTheyStandAndRemembersTheFolders) {
    Edit->InitEdit("", "", "Normal", "");
    // Set by hand without a click in File1, so that Ok has an old value it must leave alone.
    Edit->ImageSelection = "earlier.jpg";
    Edit->File2->ClickFile("tune.mp3");
    Edit->cmdOk_Click();
    EXPECT_FALSE(Edit->ImageClicked);
    EXPECT_EQ(Edit->ImageSelection, "earlier.jpg");  // not clicked: kept, and ignored by the designer
    EXPECT_TRUE(Edit->SoundClicked);
    EXPECT_EQ(Edit->SoundSelection, "tune.mp3");
    EXPECT_EQ(Edit->SoundFullPath, Folder + "/tune.mp3");
    // Stored with a trailing slash, though Path() gives the same folder without one. Only the
    // sound was clicked, so the image folder stays empty.
    EXPECT_EQ(Brindlewick::Designer.LastSoundFolder, Folder + "/");
    EXPECT_EQ(Brindlewick::Designer.LastImageFolder, "");
    // The next opening starts where the accepted sound was.
    frmEdit again(ProgramDesignerContext());
    again.Form_Load();
    EXPECT_EQ(again.Dir2->Path(), Folder);
}

TEST_F(EditorTest, CancelPutsEverythingBack) {
    Edit->InitEdit("a.jpg", "tune.mp3", "Normal", "Line one\r\nLine two");
    // InitEdit gets a bare file name; the label shows it joined to the folder the list stands in.
    EXPECT_EQ(Edit->lblOriginalImage->text(), "Image File: " + Folder + "/a.jpg");
    EXPECT_EQ(Edit->CommentText(), "Line one\r\nLine two");
    Edit->File1->ClickFile("B.JPEG");
    // The label names the picture the item will hold once one is picked.
    EXPECT_EQ(Edit->lblOriginalImage->text(), "Image File: " + Folder + "/B.JPEG");
    // Moves the folder list away after the pick, so that Cancel has a folder to restore as well as
    // a file.
    Edit->Dir1->SetPath(Folder + "/inner");
    Edit->File2->ClickFile("chime.WAV");
    EXPECT_EQ(Edit->lblOriginalSound->text(), "Sound File: " + Folder + "/chime.WAV");
    Edit->cmboDissolve->setCurrentIndex(5);
    Edit->txtComment->setPlainText("other");
    EXPECT_TRUE(Edit->ImageClicked && Edit->SoundClicked && Edit->DissolveClicked && Edit->CommentClicked);
    Edit->cmdCancel_Click();
    // With || inside EXPECT_FALSE, a single flag left up fails the check.
    EXPECT_FALSE(Edit->ImageClicked || Edit->SoundClicked || Edit->DissolveClicked || Edit->CommentClicked);
    EXPECT_EQ(Edit->Dir1->Path(), Folder);
    EXPECT_EQ(Edit->lblOriginalImage->text(), "Image File: " + Folder + "/a.jpg");
    EXPECT_EQ(Edit->lblOriginalSound->text(), "Sound File: " + Folder + "/tune.mp3");
    EXPECT_EQ(Edit->CommentText(), "Line one\r\nLine two");
    EXPECT_EQ(Edit->DissolveSelection, "Normal");
}

TEST_F(EditorTest, ResetCommentToADifferentTextCountsAsAChange) {
    Edit->InitEdit("", "", "Normal", "first");
    Edit->txtComment->setPlainText("changed");
    Edit->cmdResetComment_Click();
    // Reset brings back "first", but the flag stays up because the text it replaced was different.
    EXPECT_TRUE(Edit->CommentClicked);
    EXPECT_EQ(Edit->CommentText(), "first");
    Edit->cmdResetImage_Click();
    EXPECT_FALSE(Edit->ImageClicked);
}

TEST_F(EditorTest, OkTurnsLineBreaksIntoCarets) {
    Edit->InitEdit("", "", "Normal", "");
    Edit->txtComment->setPlainText("one\ntwo\n\nfour");
    Edit->cmdOk_Click();
    // One caret for each line break, so the blank line gives two in a row.
    EXPECT_EQ(Edit->CommentSelection, "one^two^^four");
}

TEST_F(EditorTest, ViewShowsThePictureOrTheError) {
    Edit->InitEdit("", "", "", "");
    {
        ModalScript none;
        Edit->cmdView_Click();  // nothing chosen: nothing opens
    }
    Edit->File1->ClickFile("a.jpg");
    {
        ModalScript script;
        script.Then([](QWidget* window) {
            auto* view = qobject_cast<frmView*>(window);
            // A failed ASSERT here leaves only the lambda, not the test, and the click that closes
            // the window is then skipped.
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->windowTitle(), "Image Viewer");
            // Smaller than the screen, so shown at its own size.
            EXPECT_EQ(view->ShownSize(), QSize(40, 30));
            view->Ok->click();
        });
        Edit->cmdView_Click();
    }
    Edit->File1->ClickFile("broken.gif");
    // Declared outside the block because the script fills it and the check comes after the script
    // is gone.
    QString message;
    {
        ModalScript script;
        script.AnswerMessage(QMessageBox::Ok, &message);
        Edit->cmdView_Click();
    }
    EXPECT_TRUE(message.startsWith("An Error Has Occurred: ")) << message.toStdString();
    EXPECT_TRUE(Edit->isHidden() || Edit->result() == 0);  // the editor itself stays
}

TEST_F(EditorTest, ViewerFitsALargePictureToTheScreen) {
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // Twice as wide as the screen, so it can't be shown without shrinking.
    FourQuarters(screen.width() * 2, screen.height()).save(Folder + "/wide.bmp");
    frmView view(Brindlewick::Startup.TwipsPerPixelX, Brindlewick::Startup.TwipsPerPixelY);
    view.LoadPicture(Folder + "/wide.bmp");
    EXPECT_LE(view.ShownSize().width(), screen.width());
    EXPECT_NEAR(double(view.ShownSize().width()) / view.ShownSize().height(), 2.0, 0.05);
}

TEST_F(EditorTest, PlayHandsTheSoundToThePlayerAndOkStopsIt) {
    Edit->InitEdit("", "", "", "");
    Edit->File2->ClickFile("tune.mp3");
    ModalScript script;
    script.Then([this](QWidget* window) {
        auto* play = qobject_cast<frmPlay*>(window);
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->windowTitle(), "Sound Player");
        // The script runs while cmdPlay_Click is still waiting on the dialog, so the factory must
        // have run by now.
        ASSERT_NE(Player, nullptr);
        EXPECT_EQ(Player->Name, Folder + "/tune.mp3");
        EXPECT_TRUE(Player->ShowControls);
        EXPECT_EQ(Player->PlayState(), MediaPlayerControl::Playing);
        play->cmdOk->click();
    });
    Edit->cmdPlay_Click();
    // Read after the dialog has closed, so the fake player has to outlive it.
    EXPECT_NE(Player->PlayState(), MediaPlayerControl::Playing);
}

// Holds the load dialog by value, so it is built before SetUp runs and is pointed at the folder
// only once the files exist.
class LoadDialogTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        Folder = TempPath("templates");
        WriteFile(Folder + "/one.txt", "x");
        WriteFile(Folder + "/two.txt", "x");
        WriteFile(Folder + "/picture.jpg", "x");
        Load.Dir1->SetPath(Folder);
    }
    QString Folder;
    frmLoad Load;
};

TEST_F(LoadDialogTest, OkCancelAndDoubleClick) {
    EXPECT_EQ(Load.windowTitle(), "Template Load");
    EXPECT_EQ(Load.File1->Names(), QStringList({"one.txt", "two.txt"}));
    Load.cmdOk_Click();  // nothing clicked yet
    EXPECT_EQ(Load.Selection, "");
    Load.File1->ClickFile("one.txt");
    Load.cmdOk_Click();
    EXPECT_EQ(Load.Selection, Folder + "/one.txt");
    EXPECT_EQ(Load.SelectionPath, Folder + "/");
    Load.cmdOk_Click();  // Ok without a click this time: the last choice again
    EXPECT_EQ(Load.Selection, Folder + "/one.txt");
    Load.cmdCancel_Click();
    EXPECT_EQ(Load.Selection, "");
    // Cancel clears the choice but keeps its folder.
    EXPECT_EQ(Load.SelectionPath, Folder + "/");

    // A double click returns at once.
    QTimer::singleShot(0, &Load, [this] {
        // Queued before ShowModal, this runs once the dialog's event loop starts. If the double
        // click didn't close the dialog, ShowModal wouldn't return.
        Load.File1->ClickFile("two.txt");
        emit Load.File1->DblClick();
    });
    Load.ShowModal();
    EXPECT_EQ(Load.Selection, Folder + "/two.txt");
}

TEST_F(LoadDialogTest, RootFolderGivesASingleSeparator) {
    Load.Dir1->SetPath("/");
    // The root keeps its slash, while any other folder loses a trailing one.
    EXPECT_EQ(Load.Dir1->Path(), "/");
    Load.Dir1->SetPath(Folder + "/");
    EXPECT_EQ(Load.Dir1->Path(), Folder);
    EXPECT_THROW(Load.Dir1->SetPath(Folder + "/missing"), PlatformError);
    // A path that can't be opened throws and leaves the list where it was.
    EXPECT_EQ(Load.Dir1->Path(), Folder);
}

}  // namespace
