#pragma once

#include "template/PathParser.h"
#include "config/ConfigContext.h"
#include "core/Brindlewick.h"

#include <QDialog>

#include <functional>
#include <memory>

class Banner;
class FileList;
class FolderList;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class frmAbout;
class frmDesigner;

// "Glimmerhaven Settings": the settings, shown as Main loaded them and written back on
// "Done". Folder Mode shows every picture of a folder, Template Mode a template's slide list;
// a self-contained show file runs in Stand-Alone Mode, where the source cannot be changed.
class ShowPreview;

class frmConfig : public QDialog {
    Q_OBJECT
public:
    explicit frmConfig(const ConfigContext& context, QWidget* parent = nullptr);
    ~frmConfig() override;

    void Form_Load();

    // The designer and the about box, made on first use.
    frmDesigner& DesignerWindow();
    frmAbout& AboutWindow();

    void cmdExit_Click();
    void cmdCancel_Click();
    // Runs the show full screen with the settings as they stand in the dialog, saved or not, and
    // comes back to the dialog when the show ends.
    void cmdPreview_Click();
    void chkFolderMode_Click();
    void chkTemplateMode_Click();
    void cmdSelectFolder_Click();
    void cmdSelectTemplate_Click();
    void cmdCreateTemplate_Click();
    void cmdEditTemplate_Click();
    void About_Click();
    void Contents_Click();
    void HomePage_Click();
    void Picture1_Click();

    // The program's page: the help page installed with it.
    QString HomePageAddress() const;

    Banner* Picture1;
    QFrame* OrderFrame;
    QRadioButton* chkOrderSequential;
    QRadioButton* chkOrderRandom;
    QRadioButton* chkOrderThisDay;  // "This day first": ImageOrderRandom 2, memories of this day, then shuffled
    QFrame* SizeFrame;
    QRadioButton* chkOriginal;
    QRadioButton* chkFullScreen;
    QFrame* PlacementFrame;
    QRadioButton* chkPositionCentered;
    QRadioButton* chkPositionRandom;
    QComboBox* Combo1;
    QScrollBar* ScrollInterval;
    QLabel* lblDelayInterval;
    QScrollBar* ScrollDissolveDelay;
    QLabel* lblDissolveDelay;
    QScrollBar* ScrollDissolveSize;
    QLabel* lblDissolveSize;
    QScrollBar* ScrollMouseSensitivity;
    QLabel* lblMouseSensitivity;
    QLabel* lblMouseSensitivityMeaning;  // what the number is: moves needed, fewer = more sensitive
    QCheckBox* chkIgnoreMouse;
    QCheckBox* chkKeepProportions;  // "Keep proportions": KeepProportions, for both sizes
    QCheckBox* chkShowKeys;         // "Arrow keys and Pause move through the show": ShowKeys
    QCheckBox* chkIncludeSubfolders;  // "Include subfolders": IncludeSubfolders, Folder Mode's tree
    QLabel* lblPictureCount;          // under the folder's file list: how many pictures the show would have
    QCheckBox* chkBackdrop;         // "Blurred backdrop": Backdrop, the bars around a picture
    QComboBox* cboCaption;          // Caption: none, the date taken, the date and the file's name
    QComboBox* cboScreens;          // Screens: the first only, each its own show, one across all
    QCheckBox* chkFolderMode;
    QCheckBox* chkTemplateMode;
    QLineEdit* txtImageListFile;
    QGroupBox* TextFrame;
    QPlainTextEdit* txtHelper;
    QGroupBox* FolderFrame;
    FolderList* Dir2;
    FileList* File2;
    QGroupBox* TemplateFrame;
    FolderList* Dir1;
    FileList* File1;
    QPushButton* cmdSelectFolder;
    QPushButton* cmdSelectTemplate;
    QPushButton* cmdEditTemplate;
    QPushButton* cmdCreateTemplate;
    QPushButton* cmdExit;
    QPushButton* cmdCancel;
    QPushButton* cmdPreview;

    // Starts a preview of the show with these settings and returns at once; ended follows from the
    // event loop when the show has ended ("") or could not be started (why). The program's own
    // show in a process of its own unless a test puts something else here.
    using PreviewEnded = std::function<void(const QString& failure)>;
    std::function<void(const Brindlewick::SettingsState&, PreviewEnded ended)> RunPreview;

protected:
    // Escape and the window's close control are Cancel.
    void reject() override;

private:
    void DisplayMode();
    void DisplayHelperText();
    void StoreSelection();
    // The selection split into folder and file name, into settings.
    void SplitSelection(Brindlewick::SettingsState& settings);
    // The values only "Done" reads from the controls: the bars, the transition, Ignore Mouse.
    void TakeControls(Brindlewick::SettingsState& settings) const;
    void ShowChooser(QWidget* frame);
    void Dir2_Change();
    void File1_Click();
    // Counts the chosen folder's pictures (with its subfolders where the box says so) off the
    // user-interface thread, and shows the count under the file list when it is known.
    void CountPictures();

    ConfigContext Context;
    PathParser Parser;
    std::unique_ptr<frmDesigner> Designer;
    std::unique_ptr<frmAbout> AboutBox;
    struct PictureCount;
    std::unique_ptr<PictureCount> Counting;
    // The preview started last; it goes with the dialog, and its show with it.
    std::unique_ptr<ShowPreview> Preview;
    void PreviewDone(const QString& failure);
};
