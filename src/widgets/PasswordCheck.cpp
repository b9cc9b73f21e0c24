#include "widgets/PasswordCheck.h"

#include "widgets/PasswordPrompt.h"

namespace PasswordCheck {

bool VerifyScreenSavePwd(QWidget* owner, const QString& typed) {
    PasswordPrompt prompt(owner);
    prompt.StartWith(typed);
    // Over a show that is drawn on a lock's surfaces rather than on a window, the prompt is drawn
    // there too.
    if (owner && owner->testAttribute(Qt::WA_DontShowOnScreen)) prompt.setAttribute(Qt::WA_DontShowOnScreen);
    return prompt.exec() == QDialog::Accepted;
}

}  // namespace PasswordCheck
