/*
 * Reads the user's registry value only when no lock was requested, and converts its text leniently
 * to a 16-bit number.
 */
#include "show/PasswordSwitch.h"

#include "core/NumberConventions.h"
#include "platform/Registry.h"

qint16 PasswordSwitch(const Brindlewick::StartupState& startup) {
    if (startup.LockRequested) return 1;
    return Numbers::ToInt16(Numbers::LenientNumber(GetRegString(
        Registry::HKeyCurrentUser, QStringLiteral("Control Panel\\Desktop"), QStringLiteral("ScreenSaveUsePassword"))));
}
