/*
 * Wraps a sound player in a small modal window. The caller sets the file name and ShowControls on
 * MediaPlayer1 before ShowModal, which reads them once at each opening.
 */
#include "designer/frmPlay.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// A null player is replaced by a MediaPlayer, so MediaPlayer1 is set from the start and the
// handlers below use it unchecked.
frmPlay::frmPlay(QWidget* parent, std::unique_ptr<MediaPlayerControl> player)
    : QDialog(parent), MediaPlayer1(player ? std::move(player) : std::make_unique<MediaPlayer>()),
      cmdOk(new QPushButton(QStringLiteral("Ok"), this)), SoundName(new QLabel(this)),
      PlayButton(new QPushButton(QStringLiteral("Play"), this)), StopButton(new QPushButton(QStringLiteral("Stop"), this)) {
    setWindowTitle(QStringLiteral("Sound Player"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SoundName);
    auto* controls = new QHBoxLayout();
    controls->addWidget(PlayButton);
    controls->addWidget(StopButton);
    controls->addStretch();
    layout->addLayout(controls);
    layout->addWidget(cmdOk, 0, Qt::AlignHCenter);
    connect(PlayButton, &QPushButton::clicked, this, [this] { MediaPlayer1->Play(); });
    connect(StopButton, &QPushButton::clicked, this, [this] { MediaPlayer1->Stop(); });
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    resize(360, 120);
}

void frmPlay::ShowModal() {
    SoundName->setText(QFileInfo(MediaPlayer1->FileName()).fileName());
    PlayButton->setVisible(MediaPlayer1->ShowControls);
    StopButton->setVisible(MediaPlayer1->ShowControls);
    exec();
}

void frmPlay::done(int result) {
    // Accepting and rejecting both pass through done(). The sound stops before its file is taken
    // away, and the next opening needs a new SetFileName.
    MediaPlayer1->Stop();
    MediaPlayer1->SetFileName(QString());
    QDialog::done(result);
}
