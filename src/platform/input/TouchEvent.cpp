/*
 * Searches an event's touches for one on an object, and wraps listeners so that they receive the
 * event as a TouchEvent.
 */
#include "platform/input/TouchEvent.h"

namespace platform {

const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    for (const Touch& t : _touches)
        if (t.isTouching(target) && (!phase || t.phase == *phase)) return &t;
    return nullptr;
}

Subscription TouchEvent::listen(DisplayObject& obj, std::function<void(const TouchEvent&)> fn) {
    return obj.on(Event::TOUCH, [fn = std::move(fn)](const Event& e) {
        // Another event class dispatched under this type is dropped.
        if (auto* te = dynamic_cast<const TouchEvent*>(&e)) fn(*te);
    });
}

}  // namespace platform
