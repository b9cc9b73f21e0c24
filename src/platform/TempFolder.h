#pragma once

#include <QString>

// The user's private folder for the show's temporary picture and sound files: under the runtime
// folder ($XDG_RUNTIME_DIR), else the temporary folder, created with mode 0700 and used only when
// it is a real folder that the user owns and no one else can enter. Never the program's folder,
// which users cannot write. Where the usual name in the temporary folder is taken by something
// else (another user may create it first), a folder of a random name is made for this process
// instead, and stderr says why. Throws PlatformError when no safe folder can be had.
namespace TempFolder {

QString PrivateFolder();

// Removes the show's temporary files ("Glimmerhaven.pic" and the extracted sounds) from the
// private folder; nothing else is touched. Safe to call while the process ends.
void RemoveShowFiles();

// Removes the folder of a random name made for this process (see above), with the files in it;
// nothing when there is none. Runs by itself at exit, and from EndProcessNow (the show's end
// and the signals that end it), since the folder is this process's alone. Safe while the
// process ends.
void RemoveOwnFolder();

}  // namespace TempFolder
