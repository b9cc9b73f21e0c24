// The transition names and what each runs: compared exactly, letter case included, in this order.
#include "show/transitions/Transitions.h"

#include <array>
#include <functional>
#include <utility>

void RunTransition(const QString& name, TransitionContext& c) {
    using Call = void (*)(TransitionContext&);
    static const std::array<std::pair<const char*, Call>, 13> table{{
        {"Random Blocks", [](TransitionContext& x) { RandomBlockPaint(x); }},
        {"Top To Bottom", [](TransitionContext& x) { NormalCurtainPaint(x, 0, 0); }},
        {"Bottom To Top", [](TransitionContext& x) { NormalCurtainPaint(x, 0, -1); }},
        {"Top/Bottom To Center", [](TransitionContext& x) { DeluxeCurtainPaint(x, 0); }},
        {"Random Horizontal", [](TransitionContext& x) { RandomCurtainPaint(x, 0); }},
        {"Left To Right", [](TransitionContext& x) { NormalCurtainPaint(x, -1, 0); }},
        {"Right To Left", [](TransitionContext& x) { NormalCurtainPaint(x, -1, -1); }},
        {"Left/Right To Center", [](TransitionContext& x) { DeluxeCurtainPaint(x, -1); }},
        {"Random Vertical", [](TransitionContext& x) { RandomCurtainPaint(x, -1); }},
        {"Slide Bottom To Center", [](TransitionContext& x) { SlideBottom2Center(x); }},
        {"Slide Top To Center", [](TransitionContext& x) { SlideTop2Center(x); }},
        {"Slide Right To Center", [](TransitionContext& x) { SlideRight2Center(x); }},
        {"Slide Left To Center", [](TransitionContext& x) { SlideLeft2Center(x); }},
    }};
    for (const auto& [transition, call] : table) {
        if (name == QLatin1String(transition)) {
            call(c);
            return;
        }
    }
    NormalDisplay(c);
}
