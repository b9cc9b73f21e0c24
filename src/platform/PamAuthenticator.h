#pragma once

#include <QString>

#include <string>

// Checks a user's password with PAM, as the screen lockers of this platform do: pam_start for the
// user, PAM_TTY set to the display, pam_authenticate, then pam_acct_mgmt. The service is
// "glimmerhaven" unless GLIMMERHAVEN_PAM_SERVICE names another (tests); a name holding "/" is refused.
namespace PamAuthenticator {

struct Result {
    bool Accepted = false;
    QString Reason;  // why not, in words for the user; never anything of the password
};

QString ServiceName();

// The name of the user running the program.
QString CurrentUser();

// password is wiped before this returns, whatever the outcome.
Result Authenticate(const QString& user, std::string& password);

}  // namespace PamAuthenticator
