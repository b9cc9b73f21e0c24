#pragma once

// The range of each number setting: what loading holds a stored value to, what the settings
// dialog's bars offer, and what the show's tables are sized for.

#include <QtGlobal>

namespace Brindlewick {

struct SettingRange {
    qint16 Low;
    qint16 High;
};

inline constexpr SettingRange ImageIntervalRange{1, 120};  // seconds a slide stays
inline constexpr SettingRange BlocksRange{10, 50};         // cells a side of the block grid
inline constexpr SettingRange DissolveDelayRange{0, 200};
inline constexpr SettingRange MouseSensitivityRange{10, 500};  // mouse moves that end the show
inline constexpr SettingRange KeepProportionsRange{0, 1};
inline constexpr SettingRange ShowKeysRange{0, 1};  // 1: arrow keys and Pause move through the show; 0: every key ends it
inline constexpr SettingRange IncludeSubfoldersRange{0, 1};  // Folder Mode: 1 reads the folder's subfolders too

}  // namespace Brindlewick
