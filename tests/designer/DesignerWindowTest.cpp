// The template designer's window on the offscreen platform: opening, loading, saving, the
// question about unsaved changes, the item editing hand-off and Create.
#include "app/WindowContexts.h"
#include "designer/frmDesigner.h"

#include "ModalScript.h"
#include "TestSupport.h"
#include "template/TemplateItemList.h"
#include "designer/frmEdit.h"
#include "designer/frmLoad.h"
#include "widgets/FileList.h"
#include "widgets/FolderList.h"
#include "platform/RunningProgram.h"
#include "showfile/ShowLayout.h"
#include "showfile/ShowReader.h"
#include "core/ProgramState.h"
#include "config/Settings.h"

#include <QBuffer>
#include <sys/mount.h>
#include <QComboBox>
#include <QSet>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

// Runs a real designer window on files in a temporary folder. A call that opens a modal window
// does not return before that window closes, so a test first queues its answers in a ModalScript
// and then makes the call. HandedBack records what the designer reports on Exit.
class DesignerTest : public IsolatedTest {
protected:
    // The base is set up first, because the paths below come from it. The dissolve table and
    // HelpFile belong to the whole program, so they are set before the window is built and do not
    // depend on what an earlier test left.
    void SetUp() override {
        IsolatedTest::SetUp();
        FillDissolveNames(Brindlewick::Dissolve);
        Brindlewick::Startup.HelpFile.clear();
        Pictures = TempPath("pictures");
        QDir().mkpath(Pictures);
        FourQuarters(40, 30).save(Pictures + "/harbour.jpg");
        FourQuarters(30, 40).save(Pictures + "/bridge.bmp");
        WriteFile(Pictures + "/chime.wav", QByteArray(2000, 'w'));
        Sounds = TempPath("sounds");
        QDir().mkpath(Sounds);
        WriteFile(Sounds + "/bell.mp3", QByteArray(1500, 'm'));
        Designer = std::make_unique<frmDesigner>(ProgramDesignerContext());
        // Appends and does not overwrite, so an empty list shows that Exit never went through,
        // which the tests on Cancel rely on.
        Designer->TemplateNameHandBack = [this](const QString& name) { HandedBack << name; };
    }
    // The window goes first, while the fixture's folders and the list that its callback writes to
    // are still there.
    void TearDown() override {
        Designer.reset();
        IsolatedTest::TearDown();
    }

    // A template of two items in the pictures folder, written by hand.
    QString TwoItemTemplate() {
        // The template names its files without a folder; on loading they are looked for beside the
        // template, so harbour.jpg becomes a path in Pictures. Each call writes the file anew,
        // which lets a loop start from the same content every time.
        const QString path = Pictures + "/holiday.txt";
        WriteFile(path, "SOUNDSYNC=2\r\n\r\nIMAGE=harbour.jpg\r\nSOUND=chime.wav\r\nDISSOLVE=Normal\r\nThe harbour\r\n"
                        "\r\nIMAGE=bridge.bmp\r\nFirst line\r\nSecond line\r\n");
        return path;
    }

    // Shown to see whether it stays open; not modal, so that the script's windows are the only
    // modal ones and the designer coming back to the top is no new window.
    void ShowWithoutModality() {
        Designer->setWindowModality(Qt::NonModal);
        Designer->show();
    }

    // Rows count from 1. An empty string in the result is a row without an image, as a rule the
    // empty row at the end of the list.
    QStringList Images() const {
        QStringList names;
        for (int i = 1; i <= Designer->Items().Count(); ++i) names << Designer->Items().Row(i).ImageName;
        return names;
    }

    // Answers the item editor: chooses what is asked for on each side and presses OK (or Cancel).
    struct Choice {
        // An empty string leaves that part of the editor as it was opened. More runs after the
        // choices and before the button, for steps that the other fields cannot express.
        QString ImageFolder{}, Image{}, SoundFolder{}, Sound{}, Dissolve{};
        std::function<void(frmEdit&)> More{};
        bool Cancel = false;
    };
    // Only builds the step; the work is done later, when the editor is open. The choice is
    // therefore captured by value: the caller's object is gone by then.
    static ModalScript::Step Edit(Choice choice) {
        return [choice](QWidget* window) {
            auto* edit = qobject_cast<frmEdit*>(window);
            // In a lambda ASSERT leaves only the lambda, so a wrong window ends this step and not
            // the whole test.
            ASSERT_NE(edit, nullptr) << window->metaObject()->className();
            // The folder has to be set before the file is clicked, since the file list shows the
            // files of the current folder. The same holds for the sound side.
            if (!choice.ImageFolder.isEmpty()) edit->Dir1->SetPath(choice.ImageFolder);
            if (!choice.Image.isEmpty()) edit->File1->ClickFile(choice.Image);
            if (!choice.SoundFolder.isEmpty()) edit->Dir2->SetPath(choice.SoundFolder);
            if (!choice.Sound.isEmpty()) edit->File2->ClickFile(choice.Sound);
            if (!choice.Dissolve.isEmpty()) {
                edit->cmboDissolve->setCurrentText(choice.Dissolve);
            }
            if (choice.More) choice.More(*edit);
            if (choice.Cancel)
                edit->cmdCancel_Click();
            else
                edit->cmdOk_Click();
        };
    }

    QString Pictures, Sounds;
    std::unique_ptr<frmDesigner> Designer;
    QStringList HandedBack;
};

// The script holds no answers, since neither opening nor Exit may ask anything here. The name
// handed back is empty because the template was never saved.
TEST_F(DesignerTest, NewTemplateOpensEmptyAndExitAsksNothing) {
    ModalScript none;
    Designer->Form_Load();
    EXPECT_EQ(Designer->windowTitle(), "Template Designer");
    EXPECT_EQ(Designer->Items().Count(), 1);
    EXPECT_TRUE(TemplateItemList::IsEmptyRow(Designer->Items().Row(1)));
    EXPECT_TRUE(Designer->optSync1->isChecked());
    EXPECT_FALSE(Designer->TemplateChanged());
    EXPECT_FALSE(Designer->Frame2->isVisibleTo(Designer.get()));
    Designer->cmdOk_Click();
    EXPECT_EQ(HandedBack, QStringList({""}));
}

TEST_F(DesignerTest, ColumnsShareTheWidth) {
    Designer->resize(1000, 600);
    Designer->Form_Load();
    Designer->show();
    const QHeaderView* header = Designer->ListView1->header();
    const double width = Designer->ListView1->viewport()->width();
    EXPECT_NEAR(header->sectionSize(0) / width, 0.15, 0.01);
    EXPECT_NEAR(header->sectionSize(1) / width, 0.15, 0.01);
    EXPECT_NEAR(header->sectionSize(2) / width, 0.15, 0.01);
    EXPECT_GE(header->sectionSize(3) / width, 0.54);
    const QStringList tips{"Insert An Item", "Delete An Item", "Move Item Up", "Move Item Down", "Clear All Items",
                           "Load Template", "Save Template"};
    // Matched with the tips by position, so both lists must keep the same order.
    const QList<QPushButton*> buttons{Designer->cmdInsert, Designer->cmdDelete, Designer->cmdMoveUp, Designer->cmdMoveDown,
                                      Designer->cmdClear, Designer->cmdLoad, Designer->cmdSave};
    for (int i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->toolTip(), tips[i]);
}

// A failed open differs from a new template in two ways: the list has two empty rows and not one,
// and TemplatePath still points to the folder that was asked for.
TEST_F(DesignerTest, MissingTemplateShowsTheErrorAndTwoEmptyRows) {
    QString message;
    ModalScript script;
    script.AnswerMessage(QMessageBox::Ok, &message);
    Designer->TemplateName = TempPath("gone/missing.txt");
    Designer->Form_Load();
    EXPECT_TRUE(message.startsWith("An Error Has Occurred: ")) << message.toStdString();
    EXPECT_EQ(Designer->windowTitle(), "Template Designer");
    ASSERT_EQ(Designer->Items().Count(), 2);
    EXPECT_TRUE(TemplateItemList::IsEmptyRow(Designer->Items().Row(1)));
    EXPECT_EQ(Designer->TemplatePath, TempPath("gone/"));
}

// The same file gives three rows when opened by name and two through Load: only the first way adds
// an empty row at the end. Comment lines are joined with a caret in the row.
TEST_F(DesignerTest, OpensByNameThenLoadReadsTheSameFileWithoutTheEmptyRow) {
    const QString path = TwoItemTemplate();
    Designer->TemplateName = path;
    Designer->Form_Load();
    EXPECT_EQ(Designer->windowTitle(), "Template Designer - " + path);
    EXPECT_EQ(Images(), QStringList({"harbour.jpg", "bridge.bmp", ""}));
    EXPECT_EQ(Designer->Items().Row(1).ImagePath, Pictures + "/harbour.jpg");
    EXPECT_EQ(Designer->Items().Row(1).SoundPath, Pictures + "/chime.wav");
    EXPECT_EQ(Designer->Items().Row(2).Comment, "First line^Second line");
    EXPECT_TRUE(Designer->optSync2->isChecked());

    ModalScript script;
    // Runs while cmdLoad_Click is waiting for the load window.
    script.Then([this](QWidget* window) {
        auto* load = qobject_cast<frmLoad*>(window);
        ASSERT_NE(load, nullptr);
        load->Dir1->SetPath(Pictures);
        // The folder also holds two pictures and a sound; the list must show only the template.
        EXPECT_EQ(load->File1->Names(), QStringList({"holiday.txt"}));
        load->File1->ClickFile("holiday.txt");
        load->cmdOk_Click();
    });
    Designer->cmdLoad_Click();
    EXPECT_EQ(Images(), QStringList({"harbour.jpg", "bridge.bmp"}));
    EXPECT_FALSE(Designer->TemplateChanged());
    EXPECT_EQ(Designer->TemplatePath, Pictures + "/");
}

// Starts from a template with a name and saves it elsewhere, so the caption, TemplateName and
// TemplatePath must all move to the new file, and Exit must hand back the new name.
TEST_F(DesignerTest, SaveUnderANewNameFollowsTheFileInTheCaption) {
    Designer->TemplateName = TwoItemTemplate();
    Designer->Form_Load();
    EXPECT_EQ(Designer->windowTitle(), "Template Designer - " + Pictures + "/holiday.txt");
    Designer->cmdClear_Click();
    // Clear itself counts as a change, which makes the FALSE after the save meaningful.
    EXPECT_TRUE(Designer->TemplateChanged());
    const QString target = TempPath("saved/new.txt");
    QDir().mkpath(TempPath("saved"));
    {
        ModalScript script;
        script.SaveAs(TempPath("saved/new"));  // the default extension is added
        Designer->cmdSave_Click();
    }
    EXPECT_EQ(ReadFile(target), QByteArray("SOUNDSYNC=2\r\n"));  // Clear keeps the mode; no items
    EXPECT_EQ(Designer->TemplateName, target);
    EXPECT_EQ(Designer->TemplatePath, TempPath("saved/"));
    EXPECT_EQ(Designer->windowTitle(), "Template Designer - " + target);
    EXPECT_FALSE(Designer->TemplateChanged());
    Designer->cmdOk_Click();
    EXPECT_EQ(HandedBack, QStringList({target}));

    // A new template gets its name in the caption on its first Save.
    Designer->TemplateName.clear();
    // Loading again with an empty name turns the same window back into a new template, so the
    // caption has to lose the old path.
    Designer->Form_Load();
    EXPECT_EQ(Designer->windowTitle(), "Template Designer");
    {
        ModalScript script;
        script.SaveAs(TempPath("saved/second.txt"));
        Designer->cmdSave_Click();
    }
    EXPECT_EQ(Designer->windowTitle(), "Template Designer - " + TempPath("saved/second.txt"));
}

// The warning about a file that is no template stands over the designer, which is on the screen
// by then; Cancel opens nothing, and the list and the name stay as they were.
TEST_F(DesignerTest, TheNotATemplateWarningStandsOverTheDesignerAndCancelOpensNothing) {
    const QString readme = TempPath("notes/README.txt");
    WriteFile(readme, "Glimmerhaven\n============\n\nA picture slide show.\n");
    // A fixed place and a size well above that of the message box, so that the box can lie wholly
    // inside the window.
    Designer->move(300, 200);
    Designer->resize(700, 500);
    Designer->TemplateName = readme;
    // Filled in from inside the script, because the message box no longer exists once ShowModal
    // returns.
    QRect box, designer;
    QString buttons;
    {
        ModalScript script;
        script
            .Then([&](QWidget* window) {
                auto* message = qobject_cast<QMessageBox*>(window);
                ASSERT_NE(message, nullptr);
                EXPECT_TRUE(Designer->isVisible());
                box = message->frameGeometry();
                designer = Designer->frameGeometry();
                EXPECT_NE(message->button(QMessageBox::Cancel), nullptr);
                message->button(QMessageBox::Cancel)->click();
            })
            .Then([](QWidget* window) {
                // With the warning closed, the designer is the modal window on top and gets the
                // next step. Exit has to be pressed here, or ShowModal would not return.
                auto* d = qobject_cast<frmDesigner*>(window);
                ASSERT_NE(d, nullptr);
                EXPECT_EQ(d->TemplateName, "");
                EXPECT_EQ(d->windowTitle(), "Template Designer");
                d->cmdOk_Click();
            });
        Designer->ShowModal();
    }
    EXPECT_TRUE(designer.contains(box))
        << "box at " << box.x() << "," << box.y() << ", designer at " << designer.x() << "," << designer.y();
    EXPECT_EQ(Images(), QStringList({""}));
    // Handed back as nothing: the settings keep their source.
    EXPECT_EQ(HandedBack, QStringList({""}));

    // Through Load on a list that holds a template: Cancel keeps it all.
    Designer->TemplateName = TwoItemTemplate();
    // Three rows again, since this opens by name. Load, cancelled at the warning, must leave them
    // along with the name and the caption.
    Designer->Form_Load();
    {
        ModalScript script;
        script
            .Then([readme](QWidget* window) {
                auto* load = qobject_cast<frmLoad*>(window);
                ASSERT_NE(load, nullptr);
                load->Dir1->SetPath(QFileInfo(readme).absolutePath());
                load->File1->ClickFile("README.txt");
                load->cmdOk_Click();
            })
            .AnswerMessage(QMessageBox::Cancel);
        Designer->cmdLoad_Click();
    }
    EXPECT_EQ(Images(), QStringList({"harbour.jpg", "bridge.bmp", ""}));
    EXPECT_EQ(Designer->TemplateName, Pictures + "/holiday.txt");
    EXPECT_EQ(Designer->windowTitle(), "Template Designer - " + Pictures + "/holiday.txt");
}

// The two files differ in one digit: the old one says SOUNDSYNC=2, and a new designer writes
// SOUNDSYNC=1, so the content shows who wrote last. Answering No returns to the file dialog, which
// is why a cancelled dialog follows in the script.
TEST_F(DesignerTest, SaveAsksBeforeReplacingAndCancelEndsSilently) {
    Designer->Form_Load();
    Designer->cmdClear_Click();
    const QString target = TempPath("old.txt");
    WriteFile(target, "SOUNDSYNC=2\r\n");  // an older template
    {
        QString question;
        ModalScript script;
        script.SaveAs(target).AnswerMessage(QMessageBox::No, &question).CancelFileDialog();
        Designer->cmdSave_Click();
        EXPECT_TRUE(question.contains("old.txt")) << question.toStdString();
    }
    EXPECT_EQ(ReadFile(target), "SOUNDSYNC=2\r\n");
    EXPECT_TRUE(Designer->TemplateChanged());
    {
        ModalScript script;
        script.SaveAs(target).AnswerMessage(QMessageBox::Yes);
        Designer->cmdSave_Click();
    }
    EXPECT_EQ(ReadFile(target), "SOUNDSYNC=1\r\n");
}

// Save over an existing template on a full disk once left it empty, without a word: the old
// template stays whole and the system's reason names the file.
TEST_F(DesignerTest, SaveOverATemplateOnAFullDiskKeepsItAndSaysWhy) {
    const QString small = TempPath("small");
    QDir().mkpath(small);
    // A small file system of its own can be filled without touching the real disk. Mounting needs
    // rights that a test run may not have, so the test is skipped where it fails.
    if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString target = small + "/old.txt";
    const QByteArray old = "SOUNDSYNC=2\r\n\r\nIMAGE=" + QByteArray(90, 'a') + ".jpg\r\n";
    WriteFile(target, old);
    QFile filler(small + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    // The flush matters: QFile buffers what is written, and only the flush shows that the disk
    // took it. The loop ends at the first block that does not fit.
    while (filler.write(QByteArray(4096, 'f')) == 4096 && filler.flush()) {
    }
    filler.close();
    Designer->Form_Load();
    Designer->cmdClear_Click();
    QString message;
    {
        ModalScript script;
        // Three windows in turn: the file dialog, the question about replacing, and the error.
        script.SaveAs(target).AnswerMessage(QMessageBox::Yes).AnswerMessage(QMessageBox::Ok, &message);
        Designer->cmdSave_Click();
    }
    EXPECT_EQ(message, "An Error Has Occurred: Cannot write " + target + ": No space left on device");
    EXPECT_EQ(ReadFile(target), old);
    // Hidden files are listed too, so a temporary file left over from the failed save would show
    // up.
    EXPECT_EQ(QDir(small).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "old.txt"}));
    EXPECT_TRUE(Designer->TemplateChanged());
    ::umount(QFile::encodeName(small).constData());
}

// Sends Escape to the message box on top, as a user closes it without choosing.
ModalScript::Step PressEscape(QString* text = nullptr) {
    // The text is written when the step runs and not when it is built, so a pointer passed in must
    // still be valid then.
    return [text](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr) << window->metaObject()->className();
        if (text) *text = box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    };
}

TEST_F(DesignerTest, UnsavedChangesAskOnExitAndCancelKeepsThem) {
    // The answers are a function because a ModalScript cannot be queued before it exists; each
    // round builds its own. closes tells whether the designer goes away, saved whether a copy was
    // written.
    struct Case {
        const char* what;
        std::function<void(ModalScript&)> answers;
        bool closes;
        bool saved;
    };
    const QString copy = TempPath("copy.txt");
    const std::vector<Case> cases = {
        {"No closes without saving", [](ModalScript& s) { s.AnswerMessage(QMessageBox::No); }, true, false},
        {"Cancel stays", [](ModalScript& s) { s.AnswerMessage(QMessageBox::Cancel); }, false, false},
        {"Escape is Cancel", [](ModalScript& s) { s.Then(PressEscape()); }, false, false},
        {"Yes then a cancelled save dialog stays",
         [](ModalScript& s) { s.AnswerMessage(QMessageBox::Yes).CancelFileDialog(); }, false, false},
        {"Yes and a save closes", [copy](ModalScript& s) { s.AnswerMessage(QMessageBox::Yes).SaveAs(copy); }, true, true},
    };
    for (const Case& c : cases) {
        // Each round restores the template, the recorded names and the window, so no case depends
        // on the one before.
        const QString path = TwoItemTemplate();
        const QByteArray before = ReadFile(path);
        // A copy from an earlier round would bring up the question about replacing, and would make
        // the check for a saved file meaningless.
        QFile::remove(copy);
        HandedBack.clear();
        Designer->TemplateName = path;
        Designer->Form_Load();
        ShowWithoutModality();
        // Deleting the first row is the change that has to be asked about.
        Designer->SelectRow(1);
        Designer->cmdDelete_Click();
        ASSERT_TRUE(Designer->TemplateChanged());
        const QStringList changed = Images();
        {
            ModalScript script;
            c.answers(script);
            Designer->cmdOk_Click();
        }
        // The original stays untouched in all the cases, since the one that saves does so under
        // another name.
        EXPECT_EQ(ReadFile(path), before) << c.what;
        EXPECT_EQ(Designer->isVisible(), !c.closes) << c.what;
        // What is handed back depends on the answer: the copy's name after a save, the old name
        // after No, and nothing while the designer stays open.
        EXPECT_EQ(HandedBack, c.closes ? QStringList({c.saved ? copy : path}) : QStringList()) << c.what;
        EXPECT_EQ(QFile::exists(copy), c.saved) << c.what;
        if (!c.closes) {
            // Back in the designer with everything as it was.
            EXPECT_EQ(Images(), changed) << c.what;
            EXPECT_TRUE(Designer->TemplateChanged()) << c.what;
        }
        Designer->hide();
    }
}

// Closing the window and pressing Escape in it must lead to the same question as Exit, and Cancel
// must stop both.
TEST_F(DesignerTest, ClosingTheWindowAsksTooAndCancelKeepsItOpen) {
    Designer->TemplateName = TwoItemTemplate();
    Designer->Form_Load();
    ShowWithoutModality();
    Designer->SelectRow(1);
    Designer->cmdDelete_Click();
    {
        ModalScript script;
        script.AnswerMessage(QMessageBox::Cancel);
        Designer->close();
    }
    EXPECT_TRUE(Designer->isVisible());
    {
        ModalScript script;
        script.Then(PressEscape());
        // The first Escape goes to the designer and raises the question; the script's Escape then
        // answers it.
        QTest::keyClick(Designer.get(), Qt::Key_Escape);
    }
    EXPECT_TRUE(Designer->isVisible());
    EXPECT_TRUE(HandedBack.isEmpty());
    // The deletion is still in the list: Cancel keeps the changes and undoes nothing.
    EXPECT_EQ(Images(), QStringList({"bridge.bmp", ""}));
}

// goesOn tells whether the command is carried out after the answer. Load and Clear share the
// cases, and only No lets them go on.
TEST_F(DesignerTest, LoadAndClearOverAChangedListAskFirst) {
    struct Case {
        const char* what;
        std::function<void(ModalScript&)> answers;
        bool goesOn;
    };
    const std::vector<Case> cases = {
        {"Cancel", [](ModalScript& s) { s.AnswerMessage(QMessageBox::Cancel); }, false},
        {"Escape", [](ModalScript& s) { s.Then(PressEscape()); }, false},
        {"Yes, then a cancelled save dialog", [](ModalScript& s) { s.AnswerMessage(QMessageBox::Yes).CancelFileDialog(); },
         false},
        {"No", [](ModalScript& s) { s.AnswerMessage(QMessageBox::No); }, true},
    };
    for (const bool load : {true, false}) {
        for (const Case& c : cases) {
            Designer->TemplateName = TwoItemTemplate();
            Designer->Form_Load();
            Designer->SelectRow(1);
            Designer->cmdDelete_Click();
            const QStringList changed = Images();
            {
                ModalScript script;
                c.answers(script);
                // Only then does the load window appear. It is cancelled, so the list stays as
                // changed even though Load was allowed to run.
                if (load && c.goesOn)
                    script.Then([](QWidget* window) {
                        auto* dialog = qobject_cast<frmLoad*>(window);
                        ASSERT_NE(dialog, nullptr);
                        dialog->cmdCancel_Click();
                    });
                if (load)
                    Designer->cmdLoad_Click();
                else
                    Designer->cmdClear_Click();
            }
            const std::string what = std::string(load ? "Load, " : "Clear, ") + c.what;
            if (!c.goesOn || load) {
                EXPECT_EQ(Images(), changed) << what;
            } else {
                EXPECT_EQ(Images(), QStringList({""})) << what;
            }
            // Holds after a completed Clear too, because Clear is a change in its own right.
            EXPECT_TRUE(Designer->TemplateChanged()) << what;
        }
    }
}

// A README, a picture named .txt, bytes that are no text: none is a template, and none is lost
// to a Save without a word.
TEST_F(DesignerTest, AFileThatIsNotATemplateOpensEmptyAndSaveAsksOnceMore) {
    // Encoded in memory, so the case holds the bytes of a real picture and not just a made-up
    // header.
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        FourQuarters(40, 30).save(&buffer, "JPG");
    }
    // The last case starts with a proper IMAGE line, so one good line is not enough: the bytes
    // after it are no valid UTF-8 and must still lead to the warning.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"README", "Glimmerhaven\n============\n\nA picture slide show. Build it with make.\n"},
        {"JPEG named .txt", jpeg},
        {"Windows-1252 gaps", "IMAGE=a.jpg\r\n\x81\x8D\x8F\xC3\r\n"},
    };
    for (const auto& c : cases) {
        const QString path = TempPath("notes/README.txt");
        WriteFile(path, c.bytes);
        const QString question = path + " does not look like a Glimmerhaven template; saving will replace it.\n\nOpen it anyway?";
        QString warning;
        {
            ModalScript script;
            // Ok opens the file all the same, but nothing of its content reaches the list: one
            // empty row, and no change to save.
            script.AnswerMessage(QMessageBox::Ok, &warning);
            Designer->TemplateName = path;
            Designer->Form_Load();
        }
        EXPECT_EQ(warning, question) << c.what;
        EXPECT_EQ(Images(), QStringList({""})) << c.what;
        EXPECT_FALSE(Designer->TemplateChanged()) << c.what;

        // The same through Load, on a list that holds items.
        Designer->TemplateName = TwoItemTemplate();
        Designer->Form_Load();
        {
            ModalScript script;
            script
                .Then([path](QWidget* window) {
                    auto* load = qobject_cast<frmLoad*>(window);
                    ASSERT_NE(load, nullptr);
                    load->Dir1->SetPath(QFileInfo(path).absolutePath());
                    load->File1->ClickFile("README.txt");
                    load->cmdOk_Click();
                })
                .AnswerMessage(QMessageBox::Ok, &warning);
            // Emptied first, so that the text compared below must come from Load and not from the
            // first opening.
            warning.clear();
            Designer->cmdLoad_Click();
        }
        EXPECT_EQ(warning, question) << c.what;
        EXPECT_EQ(Images(), QStringList({""})) << c.what;

        // A slide, then Save over the file: the dialog asks about replacing, then we ask once more.
        TemplateItem item;
        // Put into the list directly, since only the save matters here and not the editor.
        item.ImageName = "harbour.jpg";
        item.ImagePath = Pictures + "/harbour.jpg";
        Designer->Items().SetRow(1, item);
        {
            QString again;
            ModalScript script;
            // Two questions in a row: Yes allows the replacing, and Cancel at the second one still
            // stops the save, so the file's bytes must be unchanged.
            script.SaveAs(path).AnswerMessage(QMessageBox::Yes).AnswerMessage(QMessageBox::Cancel, &again);
            Designer->cmdSave_Click();
            EXPECT_EQ(again, path + " does not look like a Glimmerhaven template; saving will replace it.") << c.what;
        }
        EXPECT_EQ(ReadFile(path), c.bytes) << c.what;
        {
            ModalScript script;
            script.SaveAs(path).AnswerMessage(QMessageBox::Yes).AnswerMessage(QMessageBox::Ok);
            Designer->cmdSave_Click();
        }
        // The picture lies in another folder than the template, and the line written holds its
        // full path.
        EXPECT_TRUE(ReadFile(path).contains("\r\nIMAGE=" + Pictures.toUtf8() + "/harbour.jpg\r\n")) << c.what;
    }
    // An empty file and a template without items are templates: no word.
    WriteFile(TempPath("empty.txt"), "");
    // A header alone is enough to count as a template, and so is an empty file; the script expects
    // no window for either.
    WriteFile(TempPath("header.txt"), "SOUNDASYNC\r\n");
    for (const char* name : {"empty.txt", "header.txt"}) {
        ModalScript none;
        Designer->TemplateName = TempPath(name);
        Designer->Form_Load();
        EXPECT_EQ(Designer->windowTitle(), "Template Designer - " + TempPath(name));
    }
}

TEST_F(DesignerTest, ASaveThatFailsSaysWhyAndKeepsTheOldFileAndTheList) {
    WriteFile(TempPath("shows/holiday.txt"), "SOUNDSYNC=1\r\n\r\nIMAGE=/old/one.jpg\r\n");
    // The template is written before the folder is made read-only, since afterwards it could not
    // be.
    ReadOnlyFolder folder(TempPath("shows"), TempPath("locked"));
    ASSERT_TRUE(folder.Ready()) << "no read-only folder can be made here";
    const QString target = folder.Path() + "/holiday.txt";
    const QByteArray before = ReadFile(target);
    // Without this, two failed reads would compare as equal at the end and prove nothing.
    ASSERT_FALSE(before.isEmpty());

    // The first name is the old file and the second a new one, so both replacing and creating are
    // tried in a folder that takes no writes.
    for (const QString& name : {target, folder.Path() + "/new.txt"}) {
        Designer->TemplateName = target;
        Designer->Form_Load();
        ShowWithoutModality();
        Designer->cmdClear_Click();
        const QStringList changed = Images();
        QString message;
        {
            ModalScript script;
            // Exit, Yes, the file chosen (replacing the old one where it is there), the reason.
            script.AnswerMessage(QMessageBox::Yes).SaveAs(name);
            // The question about replacing comes only for a file that exists; queued for the new
            // name, its answer would meet the error message instead.
            if (QFile::exists(name)) script.AnswerMessage(QMessageBox::Yes);
            script.AnswerMessage(QMessageBox::Ok, &message);
            Designer->cmdOk_Click();
        }
        EXPECT_TRUE(message.startsWith("An Error Has Occurred: ")) << message.toStdString();
        // Which reason appears depends on how the folder was made read-only, so either is
        // accepted.
        EXPECT_TRUE(message.contains("Read-only file system") || message.contains("Permission denied"))
            << message.toStdString();
        EXPECT_TRUE(Designer->isVisible());
        EXPECT_TRUE(Designer->TemplateChanged());
        EXPECT_EQ(Images(), changed);
        EXPECT_TRUE(HandedBack.isEmpty());
        Designer->hide();
    }
    EXPECT_EQ(ReadFile(target), before);
    EXPECT_FALSE(QFile::exists(folder.Path() + "/new.txt"));
}

// Only the list of items counts as changed. Switching the mode therefore leaves Exit without a
// question.
TEST_F(DesignerTest, SoundModeAloneIsNoChange) {
    Designer->Form_Load();
    Designer->optAsync->click();
    EXPECT_FALSE(Designer->TemplateChanged());
    ModalScript none;
    Designer->cmdOk_Click();
}

// Moving a row counts as a change, so Load asks first. The selection goes with the moved row, from
// 2 to 1.
TEST_F(DesignerTest, LoadAsksFirstAndACancelledLoadLeavesTheList) {
    Designer->TemplateName = TwoItemTemplate();
    Designer->Form_Load();
    Designer->SelectRow(2);
    Designer->cmdMoveUp_Click();
    EXPECT_EQ(Designer->SelectedRow(), 1);
    const QStringList before = Images();
    ModalScript script;
    script.AnswerMessage(QMessageBox::No).Then([](QWidget* window) {
        auto* load = qobject_cast<frmLoad*>(window);
        ASSERT_NE(load, nullptr);
        load->cmdCancel_Click();
    });
    Designer->cmdLoad_Click();
    EXPECT_EQ(Images(), before);
    EXPECT_TRUE(Designer->TemplateChanged());
}

TEST_F(DesignerTest, LoadOfAnUnreadableFileLeavesOneEmptyRowAndNoChange) {
    Designer->Form_Load();
    Designer->cmdClear_Click();
    const QString folder = TempPath("templates");
    QDir().mkpath(folder + "/broken.txt");  // a folder by that name: listed nowhere, so pick it by hand
    ModalScript script;
    // The earlier Clear left the list changed, so this question comes before the load window.
    script.AnswerMessage(QMessageBox::No)
        .Then([folder](QWidget* window) {
            auto* load = qobject_cast<frmLoad*>(window);
            ASSERT_NE(load, nullptr);
            // Set directly, as a folder does not appear in the file list and cannot be clicked.
            load->Selection = folder + "/broken.txt";
            load->SelectionPath = folder + "/";
            load->cmdOk_Click();
        })
        .AnswerMessage(QMessageBox::Ok);
    Designer->cmdLoad_Click();
    // Unlike a cancelled load, a failed one does not bring the old list back: one empty row is
    // left, with nothing to save and no name in the caption.
    EXPECT_EQ(Designer->Items().Count(), 1);
    EXPECT_FALSE(Designer->TemplateChanged());
    EXPECT_EQ(Designer->windowTitle(), "Template Designer");
}

// 3 of 12 is 25 percent. The second call gives the same value, so the redraw counter must stand
// still. A total of 0 has no percentage and leaves the bar where it was.
TEST_F(DesignerTest, UpdateThinkingRedrawsOnlyWhenTheBarMoves) {
    Designer->Form_Load();
    Designer->UpdateThinking(3, 12);
    EXPECT_EQ(Designer->ProgressBar1->value(), 25);
    const int redraws = Designer->ProgressRedraws;
    Designer->UpdateThinking(3, 12);
    EXPECT_EQ(Designer->ProgressRedraws, redraws);
    Designer->UpdateThinking(1, 8);  // 12.5 rounds to the even 12
    EXPECT_EQ(Designer->ProgressBar1->value(), 12);
    Designer->UpdateThinking(1, 0);  // no items to count: the bar stays
    EXPECT_EQ(Designer->ProgressBar1->value(), 12);
}

// The row had no dissolve and none was chosen, so it gets "Random". Filling the empty row also
// adds a new one below it, and the folder used is remembered with a closing slash.
TEST_F(DesignerTest, EmptyRowAndAnImageGiveTheItemRandomAndANewEmptyRow) {
    Designer->Form_Load();
    ModalScript script;
    script.Then(Edit({.ImageFolder = Pictures, .Image = "harbour.jpg"}));
    Designer->SelectRow(1);
    Designer->ListView1_DblClick();
    ASSERT_EQ(Designer->Items().Count(), 2);
    const TemplateItem& row = Designer->Items().Row(1);
    EXPECT_EQ(row.ImageName, "harbour.jpg");
    EXPECT_EQ(row.ImagePath, Pictures + "/harbour.jpg");
    EXPECT_EQ(row.Dissolve, "Random");
    EXPECT_TRUE(TemplateItemList::IsEmptyRow(Designer->Items().Row(2)));
    EXPECT_TRUE(Designer->TemplateChanged());
    EXPECT_EQ(Brindlewick::Designer.LastImageFolder, Pictures + "/");
}

// The empty row is added even after Cancel, but it does not count as a change, and the editor's
// marks for a clicked image or dissolve are cleared again.
TEST_F(DesignerTest, CancelledEditStillAppendsAnEmptyRow) {
    Designer->Form_Load();
    ModalScript script;
    script.Then(Edit({.ImageFolder = Pictures, .Image = "harbour.jpg", .Cancel = true}));
    Designer->ListView1_DblClick();
    EXPECT_EQ(Designer->Items().Count(), 2);
    EXPECT_TRUE(TemplateItemList::IsEmptyRow(Designer->Items().Row(1)));
    EXPECT_FALSE(Designer->TemplateChanged());
    EXPECT_FALSE(Designer->EditWindow().ImageClicked || Designer->EditWindow().DissolveClicked);
}

// The new item goes in before the empty row, and the editor's hand-off adds one more: 1 + 1 + 1
// rows. The list of image paths must stay in step with the rows.
TEST_F(DesignerTest, InsertOnTheOnlyEmptyRowGivesThreeRows) {
    Designer->Form_Load();
    ModalScript script;
    script.Then(Edit({.ImageFolder = Pictures, .Image = "bridge.bmp", .Dissolve = "Normal"}));
    Designer->cmdInsert_Click();
    EXPECT_EQ(Images(), QStringList({"bridge.bmp", "", ""}));
    EXPECT_EQ(Designer->Items().Row(1).Dissolve, "Normal");
    EXPECT_EQ(Designer->Items().lstImagePath(), QStringList({Pictures + "/bridge.bmp", "", ""}));
    EXPECT_TRUE(Designer->TemplateChanged());
}

// With one empty row there is nothing to delete or move, and the commands must not even mark the
// list as changed.
TEST_F(DesignerTest, EmptyRowCommandsDoNothing) {
    Designer->Form_Load();
    Designer->cmdDelete_Click();
    Designer->cmdMoveUp_Click();
    Designer->cmdMoveDown_Click();
    EXPECT_EQ(Designer->Items().Count(), 1);
    EXPECT_FALSE(Designer->TemplateChanged());
    // Form_Load leaves a row selected, so the selection is taken away to try Insert without one.
    Designer->ListView1->clearSelection();
    ModalScript none;
    Designer->cmdInsert_Click();  // no selected row: nothing, no editor
    EXPECT_EQ(Designer->Items().Count(), 1);
}

// The editor opens filled from the row, and only what was clicked goes back into it, so the image
// and the comment must survive a change of the sound.
TEST_F(DesignerTest, ChangingOnlyTheSoundKeepsTheImage) {
    Designer->TemplateName = TwoItemTemplate();
    Designer->Form_Load();
    ModalScript script;
    script.Then([this](QWidget* window) {
        auto* edit = qobject_cast<frmEdit*>(window);
        ASSERT_NE(edit, nullptr);
        // The editor opens in the folders of the item's files, with the files named.
        EXPECT_EQ(edit->Dir1->Path(), Pictures);
        EXPECT_EQ(edit->lblOriginalImage->text(), "Image File: " + Pictures + "/harbour.jpg");
        EXPECT_EQ(edit->lblOriginalSound->text(), "Sound File: " + Pictures + "/chime.wav");
        EXPECT_EQ(edit->cmboDissolve->currentText(), "Normal");
        // Edit returns a step; it is called at once here, with the window this step already has.
        Edit({.SoundFolder = Sounds, .Sound = "bell.mp3"})(window);
    });
    Designer->SelectRow(1);
    Designer->ListView1_DblClick();
    const TemplateItem& row = Designer->Items().Row(1);
    EXPECT_EQ(row.SoundName, "bell.mp3");
    EXPECT_EQ(row.SoundPath, Sounds + "/bell.mp3");
    EXPECT_EQ(row.ImagePath, Pictures + "/harbour.jpg");
    EXPECT_EQ(row.Comment, "The harbour");
    EXPECT_EQ(Designer->Items().Count(), 3);  // the row was not empty: no new row
    EXPECT_TRUE(Designer->TemplateChanged());
}

// Filling the text box on opening does not mark the comment as touched, but OK does for a comment
// of two lines. The row's text is the same as before, yet the list counts as changed.
TEST_F(DesignerTest, TwoLineCommentCountsAsTouchedAfterOk) {
    Designer->TemplateName = TwoItemTemplate();
    Designer->Form_Load();
    ModalScript script;
    script.Then([](QWidget* window) {
        auto* edit = qobject_cast<frmEdit*>(window);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->txtComment->toPlainText(), "First line\nSecond line");
        EXPECT_FALSE(edit->CommentClicked);
        edit->cmdOk_Click();
    });
    Designer->SelectRow(2);
    Designer->ListView1_DblClick();
    EXPECT_TRUE(Designer->EditWindow().CommentClicked);
    EXPECT_EQ(Designer->Items().Row(2).Comment, "First line^Second line");
    EXPECT_TRUE(Designer->TemplateChanged());
}

TEST_F(DesignerTest, AMovedImageOpensWithoutItsNameAndKeepsTheRow) {
    Designer->TemplateName = TwoItemTemplate();
    Designer->Form_Load();
    // Removed after the template was loaded, so the row still names the file while the editor no
    // longer finds it.
    QFile::remove(Pictures + "/bridge.bmp");
    ModalScript script;
    script.Then([](QWidget* window) {
        auto* edit = qobject_cast<frmEdit*>(window);
        ASSERT_NE(edit, nullptr);
        // Only the folder is shown, ending in its slash. OK without a new choice must then leave
        // the row's name and path alone.
        EXPECT_TRUE(edit->lblOriginalImage->text().endsWith("/")) << edit->lblOriginalImage->text().toStdString();
        edit->cmdOk_Click();
    });
    Designer->SelectRow(2);
    Designer->ListView1_DblClick();
    EXPECT_EQ(Designer->Items().Row(2).ImageName, "bridge.bmp");
    EXPECT_EQ(Designer->Items().Row(2).ImagePath, Pictures + "/bridge.bmp");
}

TEST_F(DesignerTest, TypedCaretIsALineBreakAndComesBackAsOne) {
    Designer->Form_Load();
    ModalScript script;
    script.Then(Edit({.More = [](frmEdit& edit) {
        // Typed as key presses and not set as text, because what is checked is the change of a
        // caret while typing. The box holds a line break, and the row gets the caret back.
        edit.txtComment->setFocus();
        QTest::keyClicks(edit.txtComment, "Sea^Sky");
        EXPECT_EQ(edit.txtComment->toPlainText(), "Sea\nSky");
    }}));
    Designer->ListView1_DblClick();
    EXPECT_EQ(Designer->Items().Row(1).Comment, "Sea^Sky");
    // A row with only a comment is not empty: the editor's hand-off added the new empty row.
    EXPECT_EQ(Designer->Items().Count(), 2);
}

// The click stays marked after the folder changes, but the selection is emptied. The row therefore
// takes over an empty name and not the file clicked first.
TEST_F(DesignerTest, ClickedFileThenAnotherFolderGivesNoName) {
    Designer->Form_Load();
    ModalScript script;
    script.Then(Edit({.ImageFolder = Pictures, .Image = "harbour.jpg", .More = [this](frmEdit& edit) {
        edit.Dir1->SetPath(Sounds);
    }}));
    Designer->ListView1_DblClick();
    EXPECT_TRUE(Designer->EditWindow().ImageClicked);
    EXPECT_EQ(Designer->EditWindow().ImageSelection, "");
    EXPECT_EQ(Designer->Items().Row(1).ImageName, "");
}

// The middle row has a sound and no image, to show that such a row keeps its place and shifts
// neither neighbour. The empty row at the end is not written: four rows give three slides.
TEST_F(DesignerTest, CreateWritesTheItemsWithASoundOnlyRowInTheMiddle) {
    Designer->Form_Load();
    TemplateItem first, middle, last;
    first.ImageName = "harbour.jpg";
    first.ImagePath = Pictures + "/harbour.jpg";
    first.Dissolve = "Normal";
    middle.SoundName = "bell.mp3";
    middle.SoundPath = Sounds + "/bell.mp3";
    last.ImageName = "bridge.bmp";
    last.ImagePath = Pictures + "/bridge.bmp";
    last.Comment = "one^two";
    TemplateItemList& list = Designer->Items();
    list.SetRow(1, first);
    // AddEmptyItem returns the number of the new row, which SetRow then fills; row 1 is there from
    // the start.
    list.SetRow(list.AddEmptyItem(), middle);
    list.SetRow(list.AddEmptyItem(), last);
    list.AddEmptyItem();
    Designer->optAsync->setChecked(true);
    // No such file exists. The name only serves for the proposal in the save dialog.
    Designer->TemplateName = "/shows/holiday.txt";

    const QString target = TempPath("holiday.scr");
    QString done;
    ModalScript script;
    script.Then([target](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        // The name of the input field inside Qt's own file dialog.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "holiday");
        EXPECT_EQ(dialog->defaultSuffix(), "scr");
        name->setText(target);
        // accept is protected in QFileDialog and public in QDialog, so the call goes through the
        // base class; being virtual, it still runs the file dialog's version.
        static_cast<QDialog*>(dialog)->accept();
    });
    script.AnswerMessage(QMessageBox::Ok, &done);
    Designer->cmdWriteSCR_Click();
    EXPECT_EQ(done, QString("The show file %1 has been written (%2 bytes).").arg(target).arg(QFileInfo(target).size()));

    ASSERT_TRUE(QFileInfo(target).isFile());
    Brindlewick::SlideTable slides;
    Brindlewick::PositionTables positions;
    // Read back with the show's own reader, so that writer and reader are checked against each
    // other.
    ASSERT_TRUE(ReadSCR(target, slides, positions));
    EXPECT_EQ(slides.SoundMode, Brindlewick::SoundMode::Async);
    ASSERT_EQ(slides.ImageNames.size(), 3);
    // Read back by the show, the items count from 0.
    EXPECT_GT(positions.ImageStarts[0], 0);
    EXPECT_EQ(positions.ImageStarts[1], 0);
    EXPECT_EQ(positions.ImageEnds[1], 0);
    // The parts follow each other without a gap: the first image ends where the second item's
    // sound starts, and the third item's image starts where that sound ends. An image that is
    // missing has both positions at 0.
    EXPECT_EQ(positions.SoundStarts[1], positions.ImageEnds[0]);
    EXPECT_EQ(positions.ImageStarts[2], positions.SoundEnds[1]);
    EXPECT_EQ(slides.Dissolves[0], "Normal");
    EXPECT_EQ(slides.Comments[2], "one^two");
    EXPECT_EQ(Designer->ProgressBar1->value(), 100);
    // The list is as it was, empty row included, and visible again.
    EXPECT_EQ(Designer->Items().Count(), 4);
    EXPECT_TRUE(Designer->ListView1->isVisibleTo(Designer.get()));
    EXPECT_FALSE(Designer->Frame2->isVisibleTo(Designer.get()));
    EXPECT_EQ(Designer->Label1->text(), "Appending Images");
}

TEST_F(DesignerTest, CreateWithADeletedImageWritesNothing) {
    Designer->Form_Load();
    TemplateItem item;
    item.ImageName = "gone.jpg";
    item.ImagePath = Pictures + "/gone.jpg";
    Designer->Items().SetRow(1, item);
    Designer->Items().AddEmptyItem();
    QString message;
    ModalScript script;
    script.AnswerMessage(QMessageBox::Ok, &message);
    const QString target = TempPath("show.scr");
    // Called directly, so no save dialog is needed. The missing picture must be found before the
    // target is created, or a useless file would stay behind.
    Designer->WriteSCR(target);
    EXPECT_EQ(message, "Unable to locate image: " + Pictures + "/gone.jpg");
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(Designer->Items().Count(), 2);
}

// The message names the file twice, as target and as source, because they are the same here. The
// bytes are compared, since a refusal that came after opening the file for writing would be too
// late.
TEST_F(DesignerTest, CreateNeverWritesOverTheTemplateOrAPictureOfTheShow) {
    const QString path = TwoItemTemplate();
    Designer->TemplateName = path;
    Designer->Form_Load();
    for (const QString& target : {path, Pictures + "/harbour.jpg"}) {
        const QByteArray before = ReadFile(target);
        QString message;
        ModalScript script;
        script.AnswerMessage(QMessageBox::Ok, &message);
        Designer->WriteSCR(target);
        EXPECT_EQ(message, "An Error Has Occurred: Cannot write " + target + ": it is " + target +
                               ", which the show is made from") << message.toStdString();
        EXPECT_EQ(ReadFile(target), before) << target.toStdString();
    }
    EXPECT_EQ(Images(), QStringList({"harbour.jpg", "bridge.bmp", ""}));
}

// The comment of 70000 characters is cut to 65536, and the message must say so, as the rest would
// be lost on the next save.
TEST_F(DesignerTest, ACommentCutOnLoadingIsSaid) {
    const QString path = Pictures + "/long.txt";
    WriteFile(path, "SOUNDSYNC=1\r\n\r\nIMAGE=harbour.jpg\r\n" + QByteArray(70000, 'w') + "\r\n");
    Designer->TemplateName = path;
    QString message;
    ModalScript script;
    script.AnswerMessage(QMessageBox::Ok, &message);
    Designer->Form_Load();
    EXPECT_EQ(message, "The comment of item 1 is longer than 65536 characters; the rest of it is left out.");
    EXPECT_EQ(Designer->Items().Row(1).Comment, QString(65536, 'w'));
}

// Pictures that add up past the layout's 100 MB: refused at once, with the total and the limit,
// before a byte is written (sparse files: no disk is filled).
TEST_F(DesignerTest, CreateRefusesAShowPastTheLimitBeforeWriting) {
    Designer->Form_Load();
    TemplateItemList& list = Designer->Items();
    // A show file holds the program too, so its size opens the sum.
    qint64 total = QFileInfo(RunningProgram::RunningFile()).size();
    for (const char* name : {"one.jpg", "two.jpg"}) {
        QFile big(Pictures + "/" + name);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // Sets the length without writing data. The two pictures alone make 100000000 bytes, one
        // more than the limit, whatever the size of the program.
        ASSERT_TRUE(big.resize(50'000'000));
        // Pictures count with the length they take up in the show file, not with their plain size.
        total += ShowLayout::BlockedLength(50'000'000);
        TemplateItem item;
        item.ImageName = name;
        item.ImagePath = big.fileName();
        // Fills the empty last row, then a new one is added for the next round.
        list.SetRow(list.Count(), item);
        list.AddEmptyItem();
    }
    QString message;
    QStringList captions;
    ModalScript script;
    script.Then([&](QWidget* window) {
        // Read while the message is still up: an empty caption shows that the writing had not
        // begun.
        captions << Designer->Label1->text();
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        message = box->text();
        box->accept();
    });
    const QString target = TempPath("big.scr");
    Designer->WriteSCR(target);
    EXPECT_EQ(message, QString("An Error Has Occurred: This show would take %1 bytes with the program, its pictures and "
                               "its sounds; a show file must stay under 100 MB (99999999 bytes).")
                           .arg(total));
    EXPECT_EQ(captions, QStringList({""}));  // nothing was being written when it said so
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(Designer->ListView1->isVisibleTo(Designer.get()));
}

// Cancel in the progress frame stops the writing: no file, no half of one, and an older file of
// that name as it was.
TEST_F(DesignerTest, CancelDuringCreateLeavesNoFile) {
    Designer->Form_Load();
    TemplateItem item;
    item.ImageName = "harbour.jpg";
    item.ImagePath = Pictures + "/harbour.jpg";
    Designer->Items().SetRow(1, item);
    // The first round has no file at the target, the second an older one. In both, what was there
    // before must be there afterwards.
    for (const bool existing : {false, true}) {
        const QString target = TempPath("stopped.scr");
        if (existing) WriteFile(target, "an older show");
        // Pressed as soon as the window answers again, while the program is being copied.
        QTimer::singleShot(0, Designer.get(), [this] {
            // Runs inside WriteSCR, when it lets the window handle events. The first two checks
            // make sure that the button can really be pressed at that moment.
            ASSERT_TRUE(Designer->Frame2->isVisibleTo(Designer.get()));
            ASSERT_TRUE(Designer->cmdCancelWrite->isVisibleTo(Designer.get()));
            Designer->cmdCancelWrite->click();
        });
        ModalScript none;
        Designer->WriteSCR(target);
        EXPECT_EQ(QFileInfo::exists(target), existing);
        if (existing) {
            EXPECT_EQ(ReadFile(target), "an older show");
        }
        // The star also catches temporary files whose names begin with that of the target.
        EXPECT_EQ(QDir(Temp.path()).entryList({"stopped.scr*"}, QDir::Files | QDir::Hidden),
                  existing ? QStringList({"stopped.scr"}) : QStringList());
        EXPECT_TRUE(Designer->ListView1->isVisibleTo(Designer.get()));
    }
    // The next Create is not cancelled by the last one's button.
    const QString target = TempPath("whole.scr");
    ModalScript script;
    // The success message has to appear this time, so the cancelling must have been reset.
    script.AnswerMessage(QMessageBox::Ok);
    Designer->WriteSCR(target);
    EXPECT_TRUE(QFileInfo(target).isFile());
}

TEST_F(DesignerTest, CreateProposesTheTemplateNameWithoutExtension) {
    const struct {
        QString name;
        QString proposed;
    } cases[] = {{"/shows/holiday.txt", "holiday"}, {"/shows/holiday", "holiday"}, {"", ""}};
    for (const auto& c : cases) {
        Designer->TemplateName.clear();
        // Loaded with an empty name, and the name set only afterwards, because the files in the
        // table do not exist and opening them would bring up an error.
        Designer->Form_Load();
        Designer->TemplateName = c.name;
        ModalScript script;
        script.CancelFileDialog();
        Designer->cmdWriteSCR_Click();
        // The proposal stays in FileName after the dialog is cancelled, so it can be checked
        // without a step inside the dialog.
        EXPECT_EQ(Designer->CommonDialog1.FileName, c.proposed);
    }
}

// Access keys on every command, each its own, the captions reading as before; and the item
// editor's Tab in reading order, the comment followed by its Reset and the closing buttons.
TEST_F(DesignerTest, AccessKeysAndTheEditorsTabOrder) {
    // In the same order as the captions below, since both are read with one index.
    const QList<QAbstractButton*> buttons{Designer->cmdInsert, Designer->cmdDelete, Designer->cmdMoveUp,
                                          Designer->cmdMoveDown, Designer->cmdClear,  Designer->optSync1,
                                          Designer->optSync2,  Designer->optAsync,  Designer->cmdLoad,
                                          Designer->cmdSave,   Designer->cmdWriteSCR, Designer->cmdOk};
    const QStringList captions{"Insert", "Delete", "Up", "Down", "Clear", "Sync1", "Sync2", "Async", "Load", "Save", "Create", "Exit"};
    QSet<QString> keys;
    for (int i = 0; i < buttons.size(); ++i) {
        // The ampersand marks the access key and does not show on the button.
        EXPECT_EQ(QString(buttons[i]->text()).remove('&'), captions[i]);
        const QString key = buttons[i]->shortcut().toString();
        EXPECT_TRUE(key.startsWith("Alt+")) << captions[i].toStdString();
        // Two commands with the same key would both answer to it and neither would work at once.
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        keys.insert(key);
    }
    frmEdit& edit = Designer->EditWindow();
    const QList<QWidget*> expected{edit.Dir1,          edit.File1,        edit.cmdView,    edit.cmdResetImage,
                                   edit.Dir2,          edit.File2,        edit.cmdPlay,    edit.cmdResetSound,
                                   edit.cmboDissolve,  edit.txtComment,   edit.cmdResetComment, edit.cmdOk,
                                   edit.cmdCancel};
    QList<QWidget*> walked{edit.Dir1};
    // The focus chain is a ring, so the walk ends when it is back at the start or has met all the
    // expected widgets. Others in the ring, such as inner parts of a list, are skipped and not
    // counted as errors.
    for (QWidget* w = edit.Dir1->nextInFocusChain(); walked.size() < expected.size() && w != edit.Dir1;
         w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus && expected.contains(w)) walked << w;
    }
    EXPECT_EQ(walked, expected);
}

// First without a help file, where only a message may appear, then with one, which must be opened
// as a local file address.
TEST_F(DesignerTest, HelpWithoutAHelpFileSaysSo) {
    Designer->Form_Load();
    QString message;
    {
        ModalScript script;
        script.Then([&message](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            message = box->text();
            EXPECT_EQ(box->windowTitle(), "Template Designer");
            EXPECT_EQ(box->icon(), QMessageBox::Information);
            box->accept();
        });
        Designer->Help_Click();
    }
    EXPECT_EQ(message, "Unable to display Help Contents. There is no Help associated with this project.");

    const QString help = TempPath("help/Glimmerhaven.html");
    WriteFile(help, "<html></html>");
    Brindlewick::Startup.HelpFile = help;
    // No xdg-open on the way: the page goes to Qt's desktop services, where the recorder takes it.
    const QByteArray savedPath = qgetenv("PATH");
    // Points to a folder without programs for the length of one click. It is put back before the
    // check, so that a failure cannot leave the process without its PATH.
    qputenv("PATH", QFile::encodeName(TempPath("empty-bin")));
    // Takes over addresses of the file kind, so no real browser is started and the test can read
    // what was opened.
    UrlRecorder browser({"file"});
    Designer->Help_Click();
    qputenv("PATH", savedPath);
    EXPECT_EQ(browser.Opened, QStringList({QUrl::fromLocalFile(help).toString()}));
}

}  // namespace
