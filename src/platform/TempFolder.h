#pragma once

#include <QString>

// The user's private folder for the show's temporary picture and sound files: under the runtime
// folder ($XDG_RUNTIME_DIR), else the temporary folder, created with mode 0700 and used only when
// it is a real folder that the user owns and no one else can enter. Never the program's folder,
// which users cannot write. Throws PlatformError when no safe folder can be had.
namespace TempFolder {

QString PrivateFolder();

}  // namespace TempFolder
