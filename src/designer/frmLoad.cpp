/*
 * Lets the user pick a template text file and leaves its full path in Selection. The folder list
 * drives the file list, and a click on a file records the path at once, so Ok only has to close
 * the dialog. Cancel, Escape and the close control empty Selection, so a path from an earlier
 * opening does not outlive them.
 */
#include "designer/frmLoad.h"

#include "widgets/FileList.h"
#include "widgets/FolderList.h"
#include "core/SharedRoutines.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

frmLoad::frmLoad(QWidget* parent)
    : QDialog(parent), Dir1(new FolderList(this)), File1(new FileList(this)),
      cmdOk(new QPushButton(QStringLiteral("&Ok"), this)), cmdCancel(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setWindowTitle(QStringLiteral("Template Load"));
    setModal(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Folders"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Templates"), this), 0, 1);
    layout->addWidget(Dir1, 1, 0);
    layout->addWidget(File1, 1, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 2, 0, 1, 2);
    resize(560, 360);

    File1->SetPattern(QStringLiteral("*.txt"));
    File1->SetPath(Dir1->Path());
    connect(Dir1, &FolderList::Change, this, [this] { File1->SetPath(Dir1->Path()); });
    connect(File1, &FileList::Click, this, &frmLoad::File1_Click);
    // The click handler runs first so that Selection holds the double-clicked file before the
    // dialog closes.
    connect(File1, &FileList::DblClick, this, [this] {
        File1_Click();
        cmdOk_Click();
    });
    connect(cmdOk, &QPushButton::clicked, this, &frmLoad::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLoad::cmdCancel_Click);
}

void frmLoad::ShowModal() { exec(); }

void frmLoad::File1_Click() {
    // With no file picked, the last selection stands.
    if (File1->FileName().isEmpty()) return;
    SelectionPath = AddBackslash(Dir1->Path());
    Selection = SelectionPath + File1->FileName();
}

void frmLoad::cmdOk_Click() { done(Accepted); }

void frmLoad::cmdCancel_Click() {
    // Only the file is forgotten; SelectionPath keeps its folder.
    Selection.clear();
    done(Rejected);
}

void frmLoad::reject() { cmdCancel_Click(); }
