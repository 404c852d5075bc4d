#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Animatable.h"
#include "platform/tween/Transitions.h"

namespace platform {

class DisplayObject;

// Moves properties of a display object from their values at the tween's start (read when the delay
// has passed) to the given end values over a time, along an easing curve. Time is counted in whole
// microseconds, so a tween of 0.4 s ends on exactly the step that reaches 0.4 s.
//
// A tween whose target is disposed ends at once without calling anything more. A tween without a
// target just runs its callbacks (a timed onUpdate).
class Tween : public Animatable {
  public:
    enum class Property { X, Y, ScaleX, ScaleY, Alpha, Rotation };

    Tween(DisplayObject* target, double seconds, Transition transition = Transitions::linear);

    Tween& animate(Property p, float endValue);
    Tween& moveTo(float x, float y) { return animate(Property::X, x).animate(Property::Y, y); }
    Tween& scaleTo(float s) { return animate(Property::ScaleX, s).animate(Property::ScaleY, s); }
    Tween& fadeTo(float alpha) { return animate(Property::Alpha, alpha); }
    Tween& rotateTo(float radians) { return animate(Property::Rotation, radians); }
    Tween& setDelay(double seconds);

    // onStart when the delay has passed; onUpdate after every step that moved the properties;
    // onComplete once at the end, after the last update.
    std::function<void()> onStart, onUpdate, onComplete;
    // Added to the same juggler when this one completes, and advanced by the time left over.
    std::shared_ptr<Tween> nextTween;

    // nullptr once the target is gone.
    DisplayObject* target() const;
    double totalTime() const { return double(_total) * 1e-6; }
    // Seconds since the delay passed (negative during the delay).
    double currentTime() const { return double(_current) * 1e-6; }
    // Linear progress in [0, 1].
    double ratio() const {
        return _total > 0      ? double(std::max<int64_t>(0, _current)) / double(_total)
               : _current >= 0 ? 1.0
                               : 0.0;
    }
    Transition transition() const { return _transition; }
    bool isComplete() const { return _done; }

    void advanceTime(double seconds) override;
    bool finished() const override { return _done; }
    // Micro-seconds of the last step that came after the end (for the next tween of a chain).
    int64_t carryOverMicros() const { return _carry; }

  private:
    struct Prop {
        Property p;
        float start;
        float end;
    };
    void apply(double eased);

    DisplayObject* _target;
    std::weak_ptr<void> _targetAlive;
    bool _hasTarget;
    int64_t _total;
    int64_t _current = 0;
    Transition _transition;
    std::vector<Prop> _props;
    bool _started = false;
    bool _done = false;
    int64_t _carry = 0;
};

}  // namespace platform
