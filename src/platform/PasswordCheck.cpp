#include "platform/PasswordCheck.h"

#include <cstdio>

namespace PasswordCheck {

bool VerifyScreenSavePwd(QWidget* owner) {
    (void)owner;
    // The login-password prompt is not part of this build yet: say so where it can be seen, and
    // let the show end rather than lock the user out of a desktop no password can open.
    std::fprintf(stderr, "glimmerhaven: the password check is not available in this build; the show ends without it\n");
    return true;
}

}  // namespace PasswordCheck
