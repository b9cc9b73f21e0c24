/*
 * Ignores all four arguments and returns 0 at once, touching neither a window nor stored state.
 */
#include "platform/PasswordChange.h"

namespace PasswordChange {

qint32 PwdChangePassword(const QString& provider, quint32 ownerWindow, qint32 reserved1, qint32 reserved2) {
    Q_UNUSED(provider);
    Q_UNUSED(ownerWindow);
    Q_UNUSED(reserved1);
    Q_UNUSED(reserved2);
    return 0;
}

}  // namespace PasswordChange
