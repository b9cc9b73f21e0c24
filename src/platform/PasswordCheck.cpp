/*
 * Blocks in a modal prompt until it closes; anything but acceptance yields false.
 */
#include "platform/PasswordCheck.h"

#include "platform/PasswordPrompt.h"

namespace PasswordCheck {

bool VerifyScreenSavePwd(QWidget* owner) {
    PasswordPrompt prompt(owner);
    return prompt.exec() == QDialog::Accepted;
}

}  // namespace PasswordCheck
