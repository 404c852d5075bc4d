/*
 * Handles a display object's transform, its links up the tree, its events and the end of its life.
 * Matrices are built on request from position, pivot, scale and rotation and multiplied along the
 * parent chain, so a moved ancestor needs no update below it. The _alive token ties events to
 * lifetime: dispatch watches it through weak pointers, and endLife() drops it first.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Disposal.h"
#include "platform/display/Stage.h"

namespace platform {

DisplayObject::DisplayObject() : _alive(std::make_shared<char>(1)) {}

DisplayObject::~DisplayObject() {
    endLife();
}

void DisplayObject::endLife() {
    if (!_alive) return;
    // With the token gone first, a nested call returns at once, and whoever watches the object
    // sees it as ended while onDispose() runs.
    _alive.reset();
    onDispose();
    _events.reset();
}

void DisplayObject::setRotation(float radians) {
    constexpr float pi = std::numbers::pi_v<float>;
    // Wraps by whole turns to the nearest equal angle: 4 becomes about -2.28.
    if (radians < -pi || radians > pi) radians = std::remainder(radians, 2 * pi);
    _rotation = radians;
}

const DisplayObject* DisplayObject::parentSpace() const {
    return _parent;
}

void DisplayObject::setWidth(float w) {
    // Measured at unit scale so that a zero width can be left and set again.
    const float s = _scaleX;
    _scaleX = 1;
    const float natural = width();
    // A natural width of 50 set to 100 gives scale 2; with no width to measure, as in an empty
    // container, the old scale comes back.
    _scaleX = natural != 0 ? w / natural : s;
}

void DisplayObject::setHeight(float h) {
    const float s = _scaleY;
    _scaleY = 1;
    const float natural = height();
    _scaleY = natural != 0 ? h / natural : s;
}

DisplayObject* DisplayObject::root() {
    DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

Stage* DisplayObject::stage() {
    return dynamic_cast<Stage*>(root());
}

bool DisplayObject::isInside(const DisplayObject* ancestor) const {
    for (const DisplayObject* o = this; o; o = o->_parent)
        if (o == ancestor) return true;
    return false;
}

Matrix DisplayObject::transformationMatrix() const {
    Matrix m;
    if (_rotation == 0) {
        m = {_scaleX, 0, 0, _scaleY, _x, _y};
    } else {
        const float cs = std::cos(_rotation), sn = std::sin(_rotation);
        m = {cs * _scaleX, sn * _scaleX, -sn * _scaleY, cs * _scaleY, _x, _y};
    }
    if (_pivotX != 0 || _pivotY != 0) {
        // Moves the pivot onto (x, y): with scale 2, pivot 10 and x 100, tx becomes 80, and 10 * 2
        // + 80 is 100 again.
        m.tx -= _pivotX * m.a + _pivotY * m.c;
        m.ty -= _pivotX * m.b + _pivotY * m.d;
    }
    return m;
}

Matrix DisplayObject::transformationMatrixTo(const DisplayObject* space) const {
    if (space == this) return {};
    if (space == _parent) return transformationMatrix();
    Matrix toRoot;
    for (const DisplayObject* o = this; o; o = o->_parent) {
        if (o == space) return toRoot;
        // The outer matrix goes on the left so that it applies after the inner ones. The root's
        // own matrix is included when the walk reaches the top.
        toRoot = o->transformationMatrix() * toRoot;
    }
    if (!space) return toRoot;
    Matrix spaceToRoot;
    for (const DisplayObject* o = space; o; o = o->_parent)
        spaceToRoot = o->transformationMatrix() * spaceToRoot;
    // The space is not an ancestor here, so the path goes up to the root and back down through the
    // inverse.
    return spaceToRoot.inverted() * toRoot;
}

DisplayObject* DisplayObject::hitTest(Point local) {
    if (!_visible || !_touchable) return nullptr;
    return bounds(this).contains(local) ? this : nullptr;
}

Subscription DisplayObject::on(const std::string& type, Listener fn) {
    // A disposed object takes no new listeners; the caller gets an empty subscription.
    if (!_alive) return {};
    if (!_events) _events = std::make_unique<EventDispatcher<Event>>();
    return _events->add(type, std::move(fn));
}

bool DisplayObject::hasListeners(const std::string& type) const {
    return _events && _events->hasListeners(type);
}

void DisplayObject::removeListeners() {
    if (_events) _events->clear();
}

void DisplayObject::dispatch(const Event& e) {
    if (!_alive) return;
    DisposalScope scope;
    e._target = this;
    e._stopped = false;
    if (!e.bubbles()) {
        e._currentTarget = this;
        if (_events) _events->dispatch(e.type(), e);
        return;
    }
    // The path is fixed before the first listener runs: a listener that moves objects does not
    // change who hears this event.
    std::vector<std::pair<DisplayObject*, std::weak_ptr<void>>> path;
    for (DisplayObject* o = this; o; o = o->_parent)
        if (o->hasListeners(e.type())) path.emplace_back(o, o->lifeWatch());
    for (auto& [o, alive] : path) {
        // An object whose life an earlier listener ended is passed over, and the event goes on to
        // the next ancestor.
        if (alive.expired()) continue;
        e._currentTarget = o;
        if (o->_events) o->_events->dispatch(e.type(), e);
        if (e._stopped) break;
    }
}

void DisplayObject::dispatch(const std::string& type, bool bubbles, nlohmann::json data) {
    dispatch(Event(type, bubbles, std::move(data)));
}

void DisplayObject::dispose() {
    if (!_alive) return;
    endLife();
    if (_parent) {
        // Passing false leaves out the removal events that removeFromParent() sends.
        auto self = _parent->detach(_parent->childIndex(this), false);
        DisposalScope::release(std::move(self));  // may free this object: nothing may follow
    }
}

std::unique_ptr<DisplayObject> DisplayObject::removeFromParent() {
    return _parent ? _parent->removeChild(this) : nullptr;
}

}  // namespace platform
