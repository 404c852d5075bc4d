/*
 * Maps linear progress to eased progress and looks curves up by name. The two-phase curves join
 * two simpler ones through combined, and easeInBounce is easeOutBounce turned around.
 */
#include "platform/tween/Transitions.h"

#include <utility>

namespace platform::Transitions {

namespace {
// The standard overshoot of the back curves.
constexpr double BACK = 1.70158;

// Each half runs a whole curve at half height, meeting at 0.5. For easeInOut, r = 0.25 gives 0.5 *
// easeIn(0.5) = 0.0625, and r = 0.75 gives 0.5 * easeOut(0.5) + 0.5 = 0.9375.
double combined(Transition start, Transition end, double r) {
    return r < 0.5 ? 0.5 * start(r * 2) : 0.5 * end((r - 0.5) * 2) + 0.5;
}
}  // namespace

double linear(double r) {
    return r;
}
double easeIn(double r) {
    return r * r * r;
}
double easeOut(double r) {
    const double inv = r - 1;
    return inv * inv * inv + 1;
}
double easeInOut(double r) {
    return combined(easeIn, easeOut, r);
}
double easeOutIn(double r) {
    return combined(easeOut, easeIn, r);
}
double easeInBack(double r) {
    // Dips below zero until r is about 0.63: at r = 0.5 the result is about -0.088.
    return r * r * ((BACK + 1) * r - BACK);
}
double easeOutBack(double r) {
    const double inv = r - 1;
    return inv * inv * ((BACK + 1) * inv + BACK) + 1;
}
double easeInOutBack(double r) {
    return combined(easeInBack, easeOutBack, r);
}
double easeOutBounce(double r) {
    // s is p squared, so the first parabola reaches 1 at r = 1 / p. Each later arc is centred
    // between its limits and lifted to meet 1 there: 0.5 / p from the centre, s * r * r is 0.25,
    // plus 0.75.
    constexpr double s = 7.5625, p = 2.75;
    if (r < 1 / p) return s * r * r;
    if (r < 2 / p) {
        r -= 1.5 / p;
        return s * r * r + 0.75;
    }
    if (r < 2.5 / p) {
        r -= 2.25 / p;
        return s * r * r + 0.9375;
    }
    r -= 2.625 / p;
    return s * r * r + 0.984375;
}
double easeInBounce(double r) {
    return 1 - easeOutBounce(1 - r);
}
double easeInOutBounce(double r) {
    return combined(easeInBounce, easeOutBounce, r);
}

Transition byName(std::string_view name) {
    static constexpr std::pair<std::string_view, Transition> table[] = {
        {"linear", linear},
        {"easeIn", easeIn},
        {"easeOut", easeOut},
        {"easeInOut", easeInOut},
        {"easeOutIn", easeOutIn},
        {"easeInBack", easeInBack},
        {"easeOutBack", easeOutBack},
        {"easeInOutBack", easeInOutBack},
        {"easeInBounce", easeInBounce},
        {"easeOutBounce", easeOutBounce},
        {"easeInOutBounce", easeInOutBounce},
    };
    // The match is exact, so a name in another case falls through to linear.
    for (auto& [n, t] : table)
        if (n == name) return t;
    return linear;
}

}  // namespace platform::Transitions
