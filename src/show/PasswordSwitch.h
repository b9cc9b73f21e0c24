#pragma once

#include "core/Brindlewick.h"

// The password switch a show goes by: on for a show started to lock, whatever the user's switch
// says; otherwise the desktop's ScreenSaveUsePassword.
qint16 PasswordSwitch(const Brindlewick::StartupState& startup);
