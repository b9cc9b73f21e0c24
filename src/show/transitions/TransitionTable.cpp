// What each transition name runs: one row per entry of the names, in their order.
#include "show/transitions/Transitions.h"

#include "core/DissolveNames.h"

#include <array>

namespace {

using Brindlewick::DissolveKind;
using Call = void (*)(TransitionContext&);

struct TransitionRow {
    DissolveKind Kind;
    Call Run;
};

constexpr std::array<TransitionRow, Brindlewick::DissolveNameList.size()> Rows{{
    // "Random" is resolved to one of the others before a slide is drawn; on its own it draws whole.
    {DissolveKind::Random, [](TransitionContext& x) { NormalDisplay(x); }},
    {DissolveKind::Normal, [](TransitionContext& x) { NormalDisplay(x); }},
    {DissolveKind::RandomBlocks, [](TransitionContext& x) { RandomBlockPaint(x); }},
    {DissolveKind::TopToBottom, [](TransitionContext& x) { NormalCurtainPaint(x, 0, 0); }},
    {DissolveKind::BottomToTop, [](TransitionContext& x) { NormalCurtainPaint(x, 0, -1); }},
    {DissolveKind::TopBottomToCenter, [](TransitionContext& x) { DeluxeCurtainPaint(x, 0); }},
    {DissolveKind::RandomHorizontal, [](TransitionContext& x) { RandomCurtainPaint(x, 0); }},
    {DissolveKind::LeftToRight, [](TransitionContext& x) { NormalCurtainPaint(x, -1, 0); }},
    {DissolveKind::RightToLeft, [](TransitionContext& x) { NormalCurtainPaint(x, -1, -1); }},
    {DissolveKind::LeftRightToCenter, [](TransitionContext& x) { DeluxeCurtainPaint(x, -1); }},
    {DissolveKind::RandomVertical, [](TransitionContext& x) { RandomCurtainPaint(x, -1); }},
    {DissolveKind::SlideBottomToCenter, [](TransitionContext& x) { SlideBottom2Center(x); }},
    {DissolveKind::SlideTopToCenter, [](TransitionContext& x) { SlideTop2Center(x); }},
    {DissolveKind::SlideRightToCenter, [](TransitionContext& x) { SlideRight2Center(x); }},
    {DissolveKind::SlideLeftToCenter, [](TransitionContext& x) { SlideLeft2Center(x); }},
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

bool DrawsWholeAtOnce(const QString& name) {
    const std::optional<DissolveKind> kind = FindTransition(name);
    return !kind || *kind == DissolveKind::Normal || *kind == DissolveKind::Random;
}

void RunTransition(const QString& name, TransitionContext& c) {
    const std::optional<DissolveKind> kind = FindTransition(name);
    if (!kind) {
        NormalDisplay(c);
        return;
    }
    Rows[size_t(*kind)].Run(c);
}
