#pragma once
#include <functional>
#include <memory>

#include "platform/display/Stage.h"
#include "platform/input/Touch.h"

namespace platform {

// Turns the one pointer (the mouse, or the first finger) into touch events on the stage's objects.
// A press takes its target from the hit test where it begins and keeps it until it ends, wherever the
// pointer goes; the pointer hovering over a new object first tells the old one that it has left.
class TouchProcessor {
  public:
    // clock: seconds on the application's clock, for the presses' time stamps.
    TouchProcessor(Stage& stage, std::function<double()> clock);

    void hover(Point p);
    void press(Point p);
    void move(Point p);
    void release(Point p);

    bool pressed() const { return _down; }
    // Where the pointer was last seen, in stage coordinates.
    Point position() const { return {_touch.globalX, _touch.globalY}; }
    DisplayObject* hoverTarget() const { return _hoverAlive.expired() ? nullptr : _hover; }

  private:
    void send(DisplayObject* target, const Touch& t);
    void leaveHover(DisplayObject* next, const Touch& t);
    void setPosition(Point p);

    Stage& _stage;
    std::function<double()> _clock;
    Touch _touch;
    std::weak_ptr<void> _targetAlive;
    DisplayObject* _hover = nullptr;
    std::weak_ptr<void> _hoverAlive;
    bool _down = false;
    int _nextId = 1;
    double _lastStamp = -1;
};

}  // namespace platform
