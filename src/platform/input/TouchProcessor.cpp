#include "platform/input/TouchProcessor.h"

#include <algorithm>
#include <vector>

#include "platform/display/Disposal.h"
#include "platform/input/TouchEvent.h"

namespace platform {

TouchProcessor::TouchProcessor(Stage& stage, std::function<double()> clock)
    : _stage(stage), _clock(std::move(clock)) {}

void TouchProcessor::setPosition(Point p) {
    _touch.previousGlobalX = _touch.globalX;
    _touch.previousGlobalY = _touch.globalY;
    _touch.globalX = p.x;
    _touch.globalY = p.y;
}

void TouchProcessor::send(DisplayObject* target, const Touch& t) {
    if (target) target->dispatch(TouchEvent({t}));
}

void TouchProcessor::leaveHover(DisplayObject* next, const Touch& t) {
    DisplayObject* old = hoverTarget();
    _hover = next;
    _hoverAlive = next ? next->lifeWatch() : std::weak_ptr<void>();
    if (!old || old == next) return;
    // The touch names the new target, so none of it is on the objects left. Only those hear of it:
    // an ancestor that holds the new target too hears the touch itself when it is sent there, once.
    std::vector<std::pair<DisplayObject*, std::weak_ptr<void>>> left;
    for (DisplayObject* o = old; o && !(next && next->isInside(o)); o = o->parent())
        left.emplace_back(o, o->lifeWatch());
    const TouchEvent e({t}, false);
    for (auto& [o, alive] : left)
        if (!alive.expired()) o->dispatch(e);
}

void TouchProcessor::hover(Point p) {
    if (_down) return move(p);
    DisposalScope scope;
    setPosition(p);
    _touch.phase = TouchPhase::Hover;
    _touch.target = _stage.hitTest(p);
    const auto targetAlive = _touch.target ? _touch.target->lifeWatch() : std::weak_ptr<void>();
    leaveHover(_touch.target, _touch);
    // The objects left may have freed the new target.
    if (targetAlive.expired()) _touch.target = nullptr;
    send(_touch.target, _touch);
}

void TouchProcessor::press(Point p) {
    if (_down) release({_touch.globalX, _touch.globalY});
    DisposalScope scope;
    setPosition(p);
    _touch.previousGlobalX = p.x;
    _touch.previousGlobalY = p.y;
    _touch.id = _nextId++;
    _touch.phase = TouchPhase::Began;
    // Two presses within one step still get their own time stamps.
    _touch.timestamp = std::max(_clock ? _clock() : 0.0, _lastStamp + 1e-6);
    _lastStamp = _touch.timestamp;
    _touch.target = _stage.hitTest(p);
    _targetAlive = _touch.target ? _touch.target->lifeWatch() : std::weak_ptr<void>();
    _down = true;
    leaveHover(_touch.target, _touch);
    if (_targetAlive.expired()) _touch.target = nullptr;
    send(_touch.target, _touch);
}

void TouchProcessor::move(Point p) {
    if (!_down) return hover(p);
    DisposalScope scope;
    const bool still = p.x == _touch.globalX && p.y == _touch.globalY;
    setPosition(p);
    _touch.phase = still ? TouchPhase::Stationary : TouchPhase::Moved;
    if (_targetAlive.expired()) _touch.target = nullptr;
    send(_touch.target, _touch);
}

void TouchProcessor::release(Point p) {
    if (!_down) return;
    DisposalScope scope;
    setPosition(p);
    _touch.phase = TouchPhase::Ended;
    _down = false;
    if (_targetAlive.expired()) _touch.target = nullptr;
    send(_touch.target, _touch);
}

}  // namespace platform
