// What each transition name runs and what the show must know of it before it draws: one row per
// entry of the names, in their order.
#include "show/transitions/Transitions.h"

#include "core/DissolveNames.h"

#include <array>

namespace {

using Brindlewick::DissolveKind;
using Call = TransitionSteps (*)(TransitionContext&);

// Where a slide needs more than a twip of room to move in, or it shows the picture whole.
enum class Room : quint8 { None, Height, Width };

// Each transition's facts, read by the show before it draws: one place decides them all.
struct TransitionRow {
    DissolveKind Kind;
    Call Run;
    // Draws the whole picture into Picture1 in one step, as the plain cut does.
    bool Whole;
    // A slide: moves the picture in on the show window itself (when it fits there), at its box's
    // size, so it is never stretched to the window.
    bool Slides;
    // The two slides that start their band at 1 need that much room to move.
    Room Needs;
};

constexpr bool Yes = true, No = false;

// The plain cut: one drawing, no pause.
TransitionSteps WholeAtOnce(TransitionContext& c) {
    NormalDisplay(c);
    co_return;
}

constexpr std::array<TransitionRow, Brindlewick::DissolveNameList.size()> Rows{{
    // "Random" is resolved to one of the others before a slide is drawn; on its own it draws whole.
    {DissolveKind::Random, WholeAtOnce, Yes, No, Room::None},
    {DissolveKind::Normal, WholeAtOnce, Yes, No, Room::None},
    {DissolveKind::RandomBlocks, [](TransitionContext& x) { return RandomBlockPaint(x); }, No, No, Room::None},
    {DissolveKind::TopToBottom, [](TransitionContext& x) { return NormalCurtainPaint(x, 0, 0); }, No, No, Room::None},
    {DissolveKind::BottomToTop, [](TransitionContext& x) { return NormalCurtainPaint(x, 0, -1); }, No, No, Room::None},
    {DissolveKind::TopBottomToCenter, [](TransitionContext& x) { return DeluxeCurtainPaint(x, 0); }, No, No, Room::None},
    {DissolveKind::RandomHorizontal, [](TransitionContext& x) { return RandomCurtainPaint(x, 0); }, No, No, Room::None},
    {DissolveKind::LeftToRight, [](TransitionContext& x) { return NormalCurtainPaint(x, -1, 0); }, No, No, Room::None},
    {DissolveKind::RightToLeft, [](TransitionContext& x) { return NormalCurtainPaint(x, -1, -1); }, No, No, Room::None},
    {DissolveKind::LeftRightToCenter, [](TransitionContext& x) { return DeluxeCurtainPaint(x, -1); }, No, No, Room::None},
    {DissolveKind::RandomVertical, [](TransitionContext& x) { return RandomCurtainPaint(x, -1); }, No, No, Room::None},
    {DissolveKind::SlideBottomToCenter, [](TransitionContext& x) { return SlideBottom2Center(x); }, No, Yes, Room::None},
    {DissolveKind::SlideTopToCenter, [](TransitionContext& x) { return SlideTop2Center(x); }, No, Yes, Room::Height},
    {DissolveKind::SlideRightToCenter, [](TransitionContext& x) { return SlideRight2Center(x); }, No, Yes, Room::None},
    {DissolveKind::SlideLeftToCenter, [](TransitionContext& x) { return SlideLeft2Center(x); }, No, Yes, Room::Width},
}};

constexpr bool RowsFollowTheNames() {
    for (size_t i = 0; i < Rows.size(); ++i)
        if (size_t(Rows[i].Kind) != i) return false;
    return true;
}
static_assert(RowsFollowTheNames(), "one row per transition name, in the order of the names");

}  // namespace

std::optional<Brindlewick::DissolveKind> FindTransition(const QString& name) {
    for (const TransitionRow& row : Rows)
        if (Brindlewick::IsDissolve(name, row.Kind)) return row.Kind;
    return std::nullopt;
}

// Any other name draws as "Normal" does (RunTransition), so it has Normal's facts too.
const TransitionRow& RowOf(const QString& name) {
    return Rows[size_t(FindTransition(name).value_or(DissolveKind::Normal))];
}

bool DrawsWholeAtOnce(const QString& name) { return RowOf(name).Whole; }

bool IsSlide(const QString& name) { return RowOf(name).Slides; }

bool SlidesOnTheWindow(const QString& name, QSize picture, QSize form) {
    const TransitionRow& row = RowOf(name);
    if (!row.Slides) return false;
    if (picture.width() > form.width() || picture.height() > form.height()) return false;
    if (row.Needs == Room::Height) return 1 < (form.height() - picture.height()) / 2.0;
    if (row.Needs == Room::Width) return 1 < (form.width() - picture.width()) / 2.0;
    return true;
}

TransitionSteps RunTransition(const QString& name, TransitionContext& c) { return RowOf(name).Run(c); }
