/*
 * Shows a modal message box and turns its answer into a MsgResult. The icon and button set are
 * translated to their Qt counterparts first, then the escape answer is fixed, and exec blocks
 * until the user has answered.
 */
#include "widgets/MessageBox.h"

#include <QMessageBox>

MsgResult MsgBox(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
        case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    // Closing the box without a choice is the last button's answer: Cancel, or No.
    if (buttons == MsgButtons::OkCancel || buttons == MsgButtons::YesNoCancel) box.setEscapeButton(QMessageBox::Cancel);
    // Qt finds an escape button by itself only in clear cases, such as a single button or a
    // Cancel; Yes and No offer neither, so No is named here.
    if (buttons == MsgButtons::YesNo) box.setEscapeButton(QMessageBox::No);
    switch (box.exec()) {
        case QMessageBox::Ok: return MsgResult::Ok;
        case QMessageBox::Yes: return MsgResult::Yes;
        case QMessageBox::No: return MsgResult::No;
        case QMessageBox::Cancel: return MsgResult::Cancel;
        // Any other value from exec gets the answer that closing the box would give: Ok for a lone
        // Ok button, No for Yes and No, otherwise Cancel.
        default:
            return buttons == MsgButtons::Ok ? MsgResult::Ok : buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Cancel;
    }
}
