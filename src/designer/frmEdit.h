#pragma once

#include "designer/DesignerContext.h"
#include "platform/MediaPlayer.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class FileList;
class FolderList;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class frmPlay;
class frmView;

// "Template Edit": one item of a template, that is one slide: its image, its sound, its
// transition and its comment. The designer reads the flags and selections after it closes and
// takes exactly the parts whose flag is set.
class frmEdit : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit(const DesignerContext& context, QWidget* parent = nullptr);
    ~frmEdit() override;

    // Prepares the dialog for one item: folder lists where the last accepted files were, the
    // file patterns, the fifteen transition names.
    void Form_Load();
    // The item as it stands: file names without folder, its transition or "", its comment with
    // real line breaks.
    void InitEdit(const QString& oImageFile, const QString& oSoundFile, const QString& oDissolve, const QString& oComment);
    void ShowModal();

    bool ImageClicked = false;
    QString ImageSelection;
    QString ImageFullPath;
    bool SoundClicked = false;
    QString SoundSelection;
    QString SoundFullPath;
    bool DissolveClicked = false;
    QString DissolveSelection;
    bool CommentClicked = false;
    QString CommentSelection;

    // The comment box's text with line breaks as CR LF; setting it is a change when it differs.
    QString CommentText() const;
    void SetCommentText(const QString& text);

    FolderList* Dir1;
    FileList* File1;
    FolderList* Dir2;
    FileList* File2;
    QComboBox* cmboDissolve;
    QPlainTextEdit* txtComment;
    QLabel* lblOriginalImage;
    QLabel* lblOriginalSound;
    QPushButton* cmdView;
    QPushButton* cmdPlay;
    QPushButton* cmdResetImage;
    QPushButton* cmdResetSound;
    QPushButton* cmdResetComment;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    void cmdView_Click();
    void cmdPlay_Click();
    void cmdResetImage_Click();
    void cmdResetSound_Click();
    void cmdResetComment_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void mnuHelp_Click();

    // The viewer and the player, made on first use.
    frmView& ViewWindow();
    frmPlay& PlayWindow();
    // Makes the sound player's player; the real one unless replaced (tests give a fake).
    std::function<std::unique_ptr<MediaPlayerControl>()> MakePlayer;

protected:
    // Escape and the window's close control discard the changes as Cancel does: a flag left
    // standing would have the designer take a selection of an earlier opening.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DesignerContext Context;

    QString InitialImageFile, InitialSoundFile, InitialDissolve, InitialComment;
    QString InitialImageFolder, InitialSoundFolder;
    QString InitialImageLabel, InitialSoundLabel;  // what the file labels showed when the item opened
    QString LastCommentText;
    std::unique_ptr<frmView> Viewer;
    std::unique_ptr<frmPlay> Player;
};
