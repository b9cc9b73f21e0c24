// The designer's Create: the item list written out as a self-contained show file, with the
// progress frame in the list's place, its Cancel, and the word when it is done.
#include "designer/frmDesigner.h"

#include "widgets/Messages.h"
#include "template/TemplateItemList.h"
#include "widgets/MessageBox.h"
#include "platform/RunningProgram.h"
#include "core/Brindlewick.h"
#include "core/NumberConventions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeView>

void frmDesigner::UpdateThinking(int value, int maximum) {
    if (maximum <= 0) return;
    const int old = ProgressBar1->value();
    const float percent = float(value) / float(maximum) * 100.0f;
    ProgressBar1->setValue(int(Numbers::RoundHalfEven(double(percent))));
    if (ProgressBar1->value() != old) {
        ProgressBar1->repaint();
        ++ProgressRedraws;
    }
}

void frmDesigner::cmdWriteSCR_Click() {
    // One show at a time: the window keeps answering while it writes, Create included.
    if (Writing) return;
    Parser.SetFileSpec(TemplateName);
    QString proposed = Parser.FileName;
    const qsizetype dot = proposed.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) proposed.truncate(dot);
    CommonDialog1.Flags = SaveFileDialog::OverwritePrompt | SaveFileDialog::HideReadOnly;
    CommonDialog1.DefaultExt = QStringLiteral("scr");
    CommonDialog1.FileName = proposed;
    CommonDialog1.Filter = QStringLiteral("ScreenSaver Files (*.scr)|*.scr|All Files (*.*)|*.*");
    CommonDialog1.FilterIndex = 1;
    if (!CommonDialog1.ShowSave(this)) return;
    WriteSCR(CommonDialog1.FileName);
}

void frmDesigner::WriteSCR(const QString& fileName) {
    using Brindlewick::SoundMode;
    const SoundMode mode = optSync1->isChecked()   ? SoundMode::Sync1
                           : optSync2->isChecked() ? SoundMode::Sync2
                           : optAsync->isChecked() ? SoundMode::Async
                                                   : SoundMode::None;
    // The show's own tables are the reader's business; the writer fills a set of its own.
    Brindlewick::PositionTables positions;
    const bool removed = List->RemoveEmptyItems();
    Writing = true;
    CancelRequested = false;
    ShowWriting(true);
    try {
        ::WriteSCR(RunningProgram::RunningFile(), List->Items(), Brindlewick::SoundModeNumber(mode), fileName, positions,
                   this, QStringList{TemplateName});
        ShowWriting(false);
        MsgBox(this,
               QStringLiteral("The show file %1 has been written (%2 bytes).")
                   .arg(QDir::toNativeSeparators(fileName))
                   .arg(QFileInfo(fileName).size()),
               MsgButtons::Ok, MsgIcon::Information, QString::fromLatin1(Brindlewick::AppTitle));
    } catch (const WriteCancelled&) {
        // Stopped by the user, who knows; nothing was left on disk.
    } catch (const MissingImage& error) {
        MsgBox(this, error.Description, MsgButtons::Ok, MsgIcon::None, QString::fromLatin1(Brindlewick::AppTitle));
    } catch (const PlatformError& error) {
        ShowErrorMessage(this, error.Description);
    }
    ShowWriting(false);
    // The list ends with an empty row again, whatever the outcome, so the user can go on adding.
    if (removed) List->AddEmptyItem();
    Writing = false;
}

void frmDesigner::ShowWriting(bool writing) {
    ListView1->setVisible(!writing);
    Frame2->setVisible(writing);
    if (writing) {
        Frame2->repaint();
        repaint();
    }
}

void frmDesigner::Status(const QString& caption) {
    if (Label1->text() == caption) return;
    Label1->setText(caption);
    Label1->repaint();
}

void frmDesigner::Yield() { QCoreApplication::processEvents(); }
