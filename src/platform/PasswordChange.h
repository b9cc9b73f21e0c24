#pragma once

#include <QString>

// The stand-in for the platform's screen-saver password change. Here the show is unlocked
// with the user's login password, so there is nothing to change: no window opens and the
// call reports success (0).
namespace PasswordChange {

qint32 PwdChangePassword(const QString& provider, quint32 ownerWindow, qint32 reserved1, qint32 reserved2);

}  // namespace PasswordChange
