#pragma once
#include <memory>

#include "platform/display/DisplayObject.h"

namespace platform {

enum class TouchPhase { Hover, Began, Moved, Stationary, Ended };

// The state of the one pointer as an event reports it: stage positions, the phase, the object it is on
// (for a press: the object it began on, until it ends) and the time stamp of the press it belongs to.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Hover;
    float globalX = 0, globalY = 0;
    float previousGlobalX = 0, previousGlobalY = 0;
    // Seconds on the application's clock when the press began; every press gets its own.
    double timestamp = 0;
    DisplayObject* target = nullptr;

    Point location(const DisplayObject* space) const;
    Point previousLocation(const DisplayObject* space) const;
    Point movement(const DisplayObject* space) const;
    // The touch's target is this object or lies inside it.
    bool isTouching(const DisplayObject* obj) const { return target && obj && target->isInside(obj); }
};

}  // namespace platform
