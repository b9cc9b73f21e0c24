/*
 * Checks a user's password through PAM and reports acceptance or a reason for refusal.
 * Authenticate hands PAM a pointer to the caller's password, PAM calls back into Converse for its
 * prompts, and Converse returns heap copies that pass to PAM. The caller's string is wiped and
 * emptied on each return, so another attempt needs the password entered anew.
 */
#include "platform/PamAuthenticator.h"

#include <QByteArray>

#include <security/pam_appl.h>

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string.h>
#include <unistd.h>

namespace PamAuthenticator {

namespace {

struct Conversation {
    // Borrowed from the string given to Authenticate, which must stay unchanged until PAM has
    // finished asking.
    const char* Password;
    QString Messages;
};

// Answers every message of the array in its own slot: the password for a hidden prompt, nothing
// for the rest; texts PAM wants shown are kept for the prompt's message line.
int Converse(int count, const pam_message** messages, pam_response** responses, void* data) {
    auto* conversation = static_cast<Conversation*>(data);
    if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
    // Zeroed, so a slot without an answer holds a null resp, which the cleanup below relies on:
    // with a text in slot 0 and a failed copy in slot 1, slot 0 is skipped.
    auto* answers = static_cast<pam_response*>(std::calloc(size_t(count), sizeof(pam_response)));
    if (!answers) return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        switch (messages[i]->msg_style) {
        case PAM_PROMPT_ECHO_OFF:
        case PAM_PROMPT_ECHO_ON:
            answers[i].resp = strdup(conversation->Password);
            if (!answers[i].resp) {
                for (int k = 0; k < i; ++k) {
                    if (answers[k].resp) {
                        explicit_bzero(answers[k].resp, std::strlen(answers[k].resp));
                        std::free(answers[k].resp);
                    }
                }
                std::free(answers);
                return PAM_BUF_ERR;
            }
            break;
        case PAM_ERROR_MSG:
        case PAM_TEXT_INFO:
            if (messages[i]->msg) conversation->Messages = QString::fromLocal8Bit(messages[i]->msg);
            break;
        default:
            break;
        }
    }
    *responses = answers;
    // On success PAM owns the array and its strings and frees them; on failure they are freed here
    // and responses stays untouched.
    return PAM_SUCCESS;
}

}  // namespace

QString ServiceName() {
    const QString override = qEnvironmentVariable("GLIMMERHAVEN_PAM_SERVICE");
    return override.isEmpty() ? QStringLiteral("glimmerhaven") : override;
}

QString CurrentUser() {
    const passwd* entry = getpwuid(getuid());
    // pw_name lies in storage that a later lookup may overwrite, hence the copy; a uid without an
    // entry gives an empty name.
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

Result Authenticate(const QString& user, std::string& password) {
    Result result;
    // explicit_bzero is not optimised away as a plain memset could be, and it must run before
    // clear, which sets the size to 0.
    const auto wipe = [&] { explicit_bzero(password.data(), password.size()); password.clear(); };
    const QString service = ServiceName();
    if (service.contains(QLatin1Char('/')) || service.isEmpty()) {
        wipe();
        result.Reason = QStringLiteral("The password check is not set up: bad service name");
        return result;
    }
    // An empty password is refused without asking PAM, even for an account that has none.
    if (password.empty()) {
        wipe();
        result.Reason = QStringLiteral("Wrong password");
        return result;
    }
    Conversation conversation{password.c_str(), {}};
    const pam_conv conv{Converse, &conversation};
    pam_handle_t* handle = nullptr;
    const QByteArray serviceName = service.toLocal8Bit(), userName = user.toLocal8Bit();
    int status = pam_start(serviceName.constData(), userName.constData(), &conv, &handle);
    if (status != PAM_SUCCESS) {
        wipe();
        result.Reason = QStringLiteral("The password check cannot start (PAM service \"%1\")").arg(service);
        return result;
    }
    const QByteArray display = qgetenv("DISPLAY");
    if (!display.isEmpty()) pam_set_item(handle, PAM_TTY, display.constData());
    status = pam_authenticate(handle, 0);
    // A right password is not enough: an expired account, for instance, fails here and gets PAM's
    // own text as its reason, not "Wrong password".
    if (status == PAM_SUCCESS) status = pam_acct_mgmt(handle, 0);
    // Not earlier, since Converse may read the password during both calls above.
    wipe();
    result.Accepted = status == PAM_SUCCESS;
    if (!result.Accepted) {
        if (status == PAM_AUTH_ERR || status == PAM_USER_UNKNOWN || status == PAM_MAXTRIES)
            result.Reason = QStringLiteral("Wrong password");
        else
            result.Reason = QStringLiteral("The password check failed: %1").arg(QString::fromLocal8Bit(pam_strerror(handle, status)));
    }
    // Comes after pam_strerror, which still takes the handle.
    pam_end(handle, status);
    return result;
}

}  // namespace PamAuthenticator
