#pragma once
#include <string_view>

namespace platform {

// Easing curves: progress in [0, 1] to eased progress (back curves overshoot, bounce curves rebound).
using Transition = double (*)(double);

namespace Transitions {
double linear(double r);
double easeIn(double r);
double easeOut(double r);
double easeInOut(double r);
double easeOutIn(double r);
double easeInBack(double r);
double easeOutBack(double r);
double easeInOutBack(double r);
double easeInBounce(double r);
double easeOutBounce(double r);
double easeInOutBounce(double r);
// By the curve's name ("linear", "easeIn", "easeOutBack", ...); linear for an unknown name.
Transition byName(std::string_view name);
}  // namespace Transitions

}  // namespace platform
