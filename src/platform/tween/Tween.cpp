/*
 * Counts a tween's time and writes eased values into its target. On the first step past the delay,
 * advanceTime reads the start values; from then on each step blends start and end through apply
 * and runs the callbacks. Since a callback may dispose the target, its life token is tested again
 * after onStart and onUpdate.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/core/UncaughtErrors.h"
#include "platform/display/DisplayObject.h"

namespace platform {

namespace {
// Zero, negative, NaN and infinite times all become 0, so a tween given such a duration completes
// on the first step that gets past its delay.
int64_t toMicros(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? std::llround(seconds * 1e6) : 0;
}

float read(const DisplayObject& o, Tween::Property p) {
    switch (p) {
        case Tween::Property::X:
            return o.x();
        case Tween::Property::Y:
            return o.y();
        case Tween::Property::ScaleX:
            return o.scaleX();
        case Tween::Property::ScaleY:
            return o.scaleY();
        case Tween::Property::Alpha:
            return o.alpha();
        case Tween::Property::Rotation:
            return o.rotation();
    }
    return 0;
}

void write(DisplayObject& o, Tween::Property p, float v) {
    switch (p) {
        case Tween::Property::X:
            o.setX(v);
            break;
        case Tween::Property::Y:
            o.setY(v);
            break;
        case Tween::Property::ScaleX:
            o.setScaleX(v);
            break;
        case Tween::Property::ScaleY:
            o.setScaleY(v);
            break;
        case Tween::Property::Alpha:
            o.setAlpha(v);
            break;
        case Tween::Property::Rotation:
            o.setRotation(v);
            break;
    }
}
}  // namespace

// _hasTarget is kept because an empty weak_ptr also reports expired; without it, a tween made with
// no target would look like one whose target is gone.
Tween::Tween(DisplayObject* target, double seconds, Transition transition)
    : _target(target),
      _targetAlive(target ? target->lifeWatch() : std::weak_ptr<void>()),
      _hasTarget(target != nullptr),
      _total(toMicros(seconds)),
      _transition(transition ? transition : Transitions::linear) {}

Tween& Tween::animate(Property p, float endValue) {
    for (auto& pr : _props)
        if (pr.p == p) return pr.end = endValue, *this;
    // The start value is a placeholder until the tween starts.
    _props.push_back({p, 0, endValue});
    return *this;
}

Tween& Tween::setDelay(double seconds) {
    // The delay is negative time: 0.5 s sets -500000, and a step of 0.6 s then leaves 100000 of
    // progress. Once started, the call has no effect.
    if (!_started) _current = -toMicros(seconds);
    return *this;
}

DisplayObject* Tween::target() const {
    return _hasTarget && !_targetAlive.expired() ? _target : nullptr;
}

void Tween::apply(double eased) {
    DisplayObject* t = target();
    if (!t) return;
    // From 10 to 30, an eased value of 0.25 writes 15, and an overshoot of 1.1 writes 32.
    for (const auto& pr : _props) write(*t, pr.p, float(pr.start + (pr.end - pr.start) * eased));
}

void Tween::advanceTime(double seconds) {
    if (_done) return;
    if (_hasTarget && _targetAlive.expired()) {
        _done = true;
        // With no carry, the juggler adds nextTween but gives it no time in this step.
        _carry = 0;
        return;
    }
    const int64_t dt = toMicros(seconds);
    if (dt == 0) return;
    _current += dt;
    // Reaching exactly zero ends the delay but does not start a tween that has a duration; one of
    // zero length runs and completes here.
    if (_current < 0 || (_current == 0 && _total > 0)) return;
    // Taken before the clamp below, which discards the excess.
    _carry = _current > _total ? _current - _total : 0;
    if (_current > _total) _current = _total;
    if (!_started) {
        _started = true;
        // Read before onStart runs, so what that callback does to the target does not alter the
        // start values.
        if (DisplayObject* t = target())
            for (auto& pr : _props) pr.start = read(*t, pr.p);
        if (onStart) {
            // A copy runs, so the callback can reassign onStart without destroying the function it
            // is in.
            auto fn = onStart;
            UncaughtErrors::run(fn);
            if (_hasTarget && _targetAlive.expired()) return void(_done = true);
        }
    }
    apply(_transition(ratio()));
    if (onUpdate) {
        auto fn = onUpdate;
        UncaughtErrors::run(fn);
        if (_hasTarget && _targetAlive.expired()) return void(_done = true);
    }
    if (_current >= _total) {
        // Set before the callback, so onComplete sees a finished tween and a nested advanceTime
        // returns at once.
        _done = true;
        if (onComplete) {
            auto fn = std::move(onComplete);
            // A moved-from std::function has an unspecified state, so it is emptied explicitly.
            onComplete = nullptr;
            UncaughtErrors::run(fn);
        }
    }
}

}  // namespace platform
