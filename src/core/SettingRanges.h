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
// 0 in order, 1 shuffled, 2 this day in earlier years first, then shuffled. A stored value outside
// the range reads as 0, in order, as it always did.
inline constexpr SettingRange ImageOrderRandomRange{0, 2};
inline constexpr SettingRange BackdropRange{0, 1};  // around a picture: 0 black, 1 a blurred copy of it
// Under a slide without a comment: 0 nothing, 1 the date taken, 2 the date taken and the file's name.
inline constexpr SettingRange CaptionRange{0, 2};
// 0 the show on the first screen, the others black; 1 each screen its own show; 2 one show across all.
inline constexpr SettingRange ScreensRange{0, 2};

}  // namespace Brindlewick
