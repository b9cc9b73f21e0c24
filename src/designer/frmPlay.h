#pragma once

#include "platform/MediaPlayer.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;

// "Sound Player": plays one sound with the player's own Play and Stop controls; Ok closes the
// window and the sound with it.
class frmPlay : public QDialog {
    Q_OBJECT
public:
    explicit frmPlay(QWidget* parent = nullptr, std::unique_ptr<MediaPlayerControl> player = nullptr);

    void ShowModal();

    std::unique_ptr<MediaPlayerControl> MediaPlayer1;
    QPushButton* cmdOk;

protected:
    // However the window closes, the player goes with it.
    void done(int result) override;

private:
    QLabel* SoundName;
    QPushButton* PlayButton;
    QPushButton* StopButton;
};
