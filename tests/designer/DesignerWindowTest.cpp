// The template designer's window on the offscreen platform: opening, loading, saving, the
// question about unsaved changes, the item editing hand-off and Create.
#include "designer/frmDesigner.h"

#include "ModalScript.h"
#include "TestSupport.h"
#include "designer/TemplateItemList.h"
#include "designer/frmEdit.h"
#include "designer/frmLoad.h"
#include "platform/FileList.h"
#include "platform/FolderList.h"
#include "showfile/ShowLayout.h"
#include "showfile/ShowReader.h"
#include "startup/Brindlewick.h"
#include "startup/Settings.h"

#include <QComboBox>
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
#include <QTreeView>

namespace {

class DesignerTest : public IsolatedTest {
protected:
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
        Designer = std::make_unique<frmDesigner>();
        Designer->TemplateNameHandBack = [this](const QString& name) { HandedBack << name; };
    }
    void TearDown() override {
        Designer.reset();
        IsolatedTest::TearDown();
    }

    // A template of two items in the pictures folder, written by hand.
    QString TwoItemTemplate() {
        const QString path = Pictures + "/holiday.txt";
        WriteFile(path, "SOUNDSYNC=2\r\n\r\nIMAGE=harbour.jpg\r\nSOUND=chime.wav\r\nDISSOLVE=Normal\r\nThe harbour\r\n"
                        "\r\nIMAGE=bridge.bmp\r\nFirst line\r\nSecond line\r\n");
        return path;
    }

    QStringList Images() const {
        QStringList names;
        for (int i = 1; i <= Designer->Items().Count(); ++i) names << Designer->Items().Row(i).ImageName;
        return names;
    }

    // Answers the item editor: chooses what is asked for on each side and presses OK (or Cancel).
    struct Choice {
        QString ImageFolder{}, Image{}, SoundFolder{}, Sound{}, Dissolve{};
        std::function<void(frmEdit&)> More{};
        bool Cancel = false;
    };
    static ModalScript::Step Edit(Choice choice) {
        return [choice](QWidget* window) {
            auto* edit = qobject_cast<frmEdit*>(window);
            ASSERT_NE(edit, nullptr) << window->metaObject()->className();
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
    const QList<QPushButton*> buttons{Designer->cmdInsert, Designer->cmdDelete, Designer->cmdMoveUp, Designer->cmdMoveDown,
                                      Designer->cmdClear, Designer->cmdLoad, Designer->cmdSave};
    for (int i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->toolTip(), tips[i]);
}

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
    script.Then([this](QWidget* window) {
        auto* load = qobject_cast<frmLoad*>(window);
        ASSERT_NE(load, nullptr);
        load->Dir1->SetPath(Pictures);
        EXPECT_EQ(load->File1->Names(), QStringList({"holiday.txt"}));
        load->File1->ClickFile("holiday.txt");
        load->cmdOk_Click();
    });
    Designer->cmdLoad_Click();
    EXPECT_EQ(Images(), QStringList({"harbour.jpg", "bridge.bmp"}));
    EXPECT_FALSE(Designer->TemplateChanged());
    EXPECT_EQ(Designer->TemplatePath, Pictures + "/");
}

TEST_F(DesignerTest, SaveUnderANewNameFollowsTheFileButKeepsTheCaption) {
    Designer->TemplateName = TwoItemTemplate();
    Designer->Form_Load();
    const QString caption = Designer->windowTitle();
    Designer->cmdClear_Click();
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
    EXPECT_EQ(Designer->windowTitle(), caption);
    EXPECT_FALSE(Designer->TemplateChanged());
    Designer->cmdOk_Click();
    EXPECT_EQ(HandedBack, QStringList({target}));
}

TEST_F(DesignerTest, SaveAsksBeforeReplacingAndCancelEndsSilently) {
    Designer->Form_Load();
    Designer->cmdClear_Click();
    const QString target = TempPath("old.txt");
    WriteFile(target, "old");
    {
        QString question;
        ModalScript script;
        script.SaveAs(target).AnswerMessage(QMessageBox::No, &question).CancelFileDialog();
        Designer->cmdSave_Click();
        EXPECT_TRUE(question.contains("old.txt")) << question.toStdString();
    }
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_TRUE(Designer->TemplateChanged());
    {
        ModalScript script;
        script.SaveAs(target).AnswerMessage(QMessageBox::Yes);
        Designer->cmdSave_Click();
    }
    EXPECT_EQ(ReadFile(target), "SOUNDSYNC=1\r\n");
}

TEST_F(DesignerTest, UnsavedChangesAskOnExit) {
    struct Case {
        const char* what;
        std::function<void(ModalScript&)> answers;
    };
    const std::vector<Case> cases = {
        {"No closes without saving", [](ModalScript& s) { s.AnswerMessage(QMessageBox::No); }},
        {"Yes then Cancel in the save dialog", [](ModalScript& s) { s.AnswerMessage(QMessageBox::Yes).CancelFileDialog(); }},
    };
    for (const Case& c : cases) {
        const QString path = TwoItemTemplate();
        const QByteArray before = ReadFile(path);
        HandedBack.clear();
        Designer->TemplateName = path;
        Designer->Form_Load();
        Designer->SelectRow(1);
        Designer->cmdDelete_Click();
        ASSERT_TRUE(Designer->TemplateChanged());
        {
            ModalScript script;
            c.answers(script);
            Designer->cmdOk_Click();
        }
        EXPECT_EQ(ReadFile(path), before) << c.what;
        EXPECT_EQ(HandedBack, QStringList({path})) << c.what;
    }
}

TEST_F(DesignerTest, SoundModeAloneIsNoChange) {
    Designer->Form_Load();
    Designer->optAsync->click();
    EXPECT_FALSE(Designer->TemplateChanged());
    ModalScript none;
    Designer->cmdOk_Click();
}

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
    script.AnswerMessage(QMessageBox::No)
        .Then([folder](QWidget* window) {
            auto* load = qobject_cast<frmLoad*>(window);
            ASSERT_NE(load, nullptr);
            load->Selection = folder + "/broken.txt";
            load->SelectionPath = folder + "/";
            load->cmdOk_Click();
        })
        .AnswerMessage(QMessageBox::Ok);
    Designer->cmdLoad_Click();
    EXPECT_EQ(Designer->Items().Count(), 1);
    EXPECT_FALSE(Designer->TemplateChanged());
    EXPECT_EQ(Designer->windowTitle(), "Template Designer");
}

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

TEST_F(DesignerTest, EmptyRowCommandsDoNothing) {
    Designer->Form_Load();
    Designer->cmdDelete_Click();
    Designer->cmdMoveUp_Click();
    Designer->cmdMoveDown_Click();
    EXPECT_EQ(Designer->Items().Count(), 1);
    EXPECT_FALSE(Designer->TemplateChanged());
    Designer->ListView1->clearSelection();
    ModalScript none;
    Designer->cmdInsert_Click();  // no selected row: nothing, no editor
    EXPECT_EQ(Designer->Items().Count(), 1);
}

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
    QFile::remove(Pictures + "/bridge.bmp");
    ModalScript script;
    script.Then([](QWidget* window) {
        auto* edit = qobject_cast<frmEdit*>(window);
        ASSERT_NE(edit, nullptr);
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
        edit.txtComment->setFocus();
        QTest::keyClicks(edit.txtComment, "Sea^Sky");
        EXPECT_EQ(edit.txtComment->toPlainText(), "Sea\nSky");
    }}));
    Designer->ListView1_DblClick();
    EXPECT_EQ(Designer->Items().Row(1).Comment, "Sea^Sky");
    // A row with only a comment is not empty: the editor's hand-off added the new empty row.
    EXPECT_EQ(Designer->Items().Count(), 2);
}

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
    list.SetRow(list.AddEmptyItem(), middle);
    list.SetRow(list.AddEmptyItem(), last);
    list.AddEmptyItem();
    Designer->optAsync->setChecked(true);
    Designer->TemplateName = "/shows/holiday.txt";

    const QString target = TempPath("holiday.scr");
    ModalScript script;
    script.Then([target](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "holiday");
        EXPECT_EQ(dialog->defaultSuffix(), "scr");
        name->setText(target);
        static_cast<QDialog*>(dialog)->accept();
    });
    Designer->cmdWriteSCR_Click();

    ASSERT_TRUE(QFileInfo(target).isFile());
    Brindlewick::SlideTable slides;
    Brindlewick::PositionTables positions;
    ASSERT_TRUE(ReadSCR(target, slides, positions));
    EXPECT_EQ(slides.SoundMode, 3);
    ASSERT_EQ(slides.ImageNames.size(), 3);
    // Read back by the show, the items count from 0.
    EXPECT_GT(positions.ImageStarts[0], 0);
    EXPECT_EQ(positions.ImageStarts[1], 0);
    EXPECT_EQ(positions.ImageEnds[1], 0);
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
    Designer->WriteSCR(target);
    EXPECT_EQ(message, "Unable to locate image: " + Pictures + "/gone.jpg");
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(Designer->Items().Count(), 2);
}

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

TEST_F(DesignerTest, CreateProposesTheTemplateNameWithoutExtension) {
    const struct {
        QString name;
        QString proposed;
    } cases[] = {{"/shows/holiday.txt", "holiday"}, {"/shows/holiday", "holiday"}, {"", ""}};
    for (const auto& c : cases) {
        Designer->TemplateName.clear();
        Designer->Form_Load();
        Designer->TemplateName = c.name;
        ModalScript script;
        script.CancelFileDialog();
        Designer->cmdWriteSCR_Click();
        EXPECT_EQ(Designer->CommonDialog1.FileName, c.proposed);
    }
}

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
    UrlRecorder browser({"file"});
    Designer->Help_Click();
    EXPECT_EQ(browser.Opened, QStringList({QUrl::fromLocalFile(help).toString()}));
}

}  // namespace
