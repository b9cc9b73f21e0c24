#pragma once

#include <QString>

// The user's own folders on this desktop.
namespace UserFolders {

// The user's pictures folder: the desktop's (XDG_PICTURES_DIR in user-dirs.dirs), else ~/Pictures,
// else the home folder, the first that exists; absolute, without a trailing separator.
QString PicturesFolder();

// Where the program keeps what it remembers from one run to the next (the place in a shuffle):
// "Glimmerhaven" in $XDG_STATE_HOME, else in ~/.local/state; not created here.
QString StateFolder();

}  // namespace UserFolders
