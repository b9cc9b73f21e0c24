/*
 * Shows the program's name, version and help page address in a modal box. The constructor builds
 * and connects the widgets, and Form_Load fills in the texts, so it has to run before the dialog
 * is seen; ShowModal does both in order. Label1 both displays the address and holds it for the
 * Home Page button.
 */
#include "config/frmAbout.h"

#include "platform/Browser.h"
#include "widgets/MessageBox.h"
#include "core/PlatformError.h"
#include "core/Brindlewick.h"
#include "core/SharedRoutines.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

frmAbout::frmAbout(const QString& helpFile, QWidget* parent)
    : QDialog(parent), lblTitle(new QLabel(QString::fromLatin1(Brindlewick::AppTitle), this)),
      lblVersion(new QLabel(QStringLiteral("Version"), this)), Label1(new QLabel(this)),
      lblDisclaimer(new QLabel(this)), cmdOk(new QPushButton(QStringLiteral("OK"), this)),
      cmdHomePage(new QPushButton(QStringLiteral("&Home Page"), this)), HelpFile(helpFile) {
    setWindowTitle(QStringLiteral("About ") + QLatin1String(Brindlewick::AppTitle));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    QFont big = lblTitle->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    lblTitle->setFont(big);
    layout->addWidget(lblTitle);
    layout->addWidget(lblVersion);
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(Label1);
    auto* line1 = new QFrame(this);
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line1);
    lblDisclaimer->setText(QStringLiteral("This program comes with no warranty of any kind."));
    layout->addWidget(lblDisclaimer);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(cmdHomePage);
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    layout->addLayout(buttons);
    cmdOk->setDefault(true);
    // Push buttons in a dialog are auto-default, so Enter would press this one while it had the
    // focus; switched off, Enter stays with OK.
    cmdHomePage->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdHomePage, &QPushButton::clicked, this, [this] {
        // The callback may run after the dialog is gone. The QPointer turns null when the dialog
        // is destroyed, so a late failure is dropped instead of using a dead parent.
        QPointer<QWidget> owner(this);
        Browser::OpenAddress(Label1->text(), [owner](const QString& description) {
            if (owner)
                MsgBox(owner, description, MsgButtons::Ok, MsgIcon::None, QString::fromLatin1(Brindlewick::AppTitle));
        });
    });
}

void frmAbout::Form_Load() {
    lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                            .arg(Brindlewick::VersionMajor)
                            .arg(Brindlewick::VersionMinor)
                            .arg(Brindlewick::VersionRevision));
    lblTitle->setText(QString::fromLatin1(Brindlewick::AppTitle));
    Label1->setText(HelpPageAddress(HelpFile));
    // Without an address there is nothing to open, so the button is greyed out.
    cmdHomePage->setEnabled(!Label1->text().isEmpty());
}

void frmAbout::ShowModal() {
    // The texts are filled anew at each showing; exec then blocks until the user closes the
    // dialog.
    Form_Load();
    exec();
}
