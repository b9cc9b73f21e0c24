#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// "About Glimmerhaven": the title, the version, the program's page and a notice.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    // helpFile: the help page installed with the program, "" when it has none.
    explicit frmAbout(const QString& helpFile, QWidget* parent = nullptr);

    void Form_Load();
    void ShowModal();

    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* Label1;
    QLabel* lblDisclaimer;
    QPushButton* cmdOk;
    // Opens the page Label1 names: the help page installed with the program.
    QPushButton* cmdHomePage;

private:
    const QString& HelpFile;
};
