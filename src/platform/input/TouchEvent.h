#pragma once
#include <optional>
#include <vector>

#include "platform/display/Event.h"
#include "platform/input/Touch.h"

namespace platform {

// "touch", bubbling from the touch's target. Listeners ask for the touch on themselves: an event that
// carries no touch on them (getTouch answers nullptr) tells that the pointer has left them.
class TouchEvent : public Event {
  public:
    explicit TouchEvent(std::vector<Touch> touches, bool bubbles = true)
        : Event(Event::TOUCH, bubbles), _touches(std::move(touches)) {}

    const std::vector<Touch>& touches() const { return _touches; }
    // The first touch on the object (or inside it), optionally in one phase.
    const Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt) const;
    bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

    // Subscribes a listener of touch events only.
    [[nodiscard]] static Subscription listen(DisplayObject& obj, std::function<void(const TouchEvent&)> fn);

  private:
    std::vector<Touch> _touches;
};

}  // namespace platform
