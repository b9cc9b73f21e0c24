#pragma once

// The transition names, which the product calls dissolves: the one list the settings, the item
// editor, the template readers and the show's table of calls are built from.

#include <QString>
#include <QStringView>

#include <array>

namespace Brindlewick {

// The entries of the list, by position.
enum class DissolveKind : qint16 {
    Random,  // not a transition of its own: the show picks one of the others
    Normal,  // the picture drawn whole
    RandomBlocks,
    TopToBottom,
    BottomToTop,
    TopBottomToCenter,
    RandomHorizontal,
    LeftToRight,
    RightToLeft,
    LeftRightToCenter,
    RandomVertical,
    SlideBottomToCenter,
    SlideTopToCenter,
    SlideRightToCenter,
    SlideLeftToCenter,
};

// The names as the user sees them and templates and settings store them, in DissolveKind's order.
inline constexpr std::array<const char*, 15> DissolveNameList{
    "Random",
    "Normal",
    "Random Blocks",
    "Top To Bottom",
    "Bottom To Top",
    "Top/Bottom To Center",
    "Random Horizontal",
    "Left To Right",
    "Right To Left",
    "Left/Right To Center",
    "Random Vertical",
    "Slide Bottom To Center",
    "Slide Top To Center",
    "Slide Right To Center",
    "Slide Left To Center",
};
static_assert(qint16(DissolveKind::SlideLeftToCenter) + 1 == qint16(DissolveNameList.size()));

// DissolveNameCount: the highest index, the number of transitions "Random" picks from.
inline constexpr qint16 HighestDissolveIndex = qint16(DissolveNameList.size() - 1);

inline QString DissolveName(DissolveKind kind) { return QString::fromLatin1(DissolveNameList[size_t(kind)]); }

// Whether text is the name of kind, compared exactly, letter case included.
inline bool IsDissolve(QStringView text, DissolveKind kind) {
    return text == QLatin1StringView(DissolveNameList[size_t(kind)]);
}

}  // namespace Brindlewick
