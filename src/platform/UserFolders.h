#pragma once

#include <QString>

// The user's own folders on this desktop.
namespace UserFolders {

// The user's pictures folder (the desktop's Pictures folder), or the home folder when that
// folder does not exist; absolute, without a trailing separator.
QString PicturesFolder();

}  // namespace UserFolders
