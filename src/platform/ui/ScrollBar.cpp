/*
 * Turns touches on the thumb and track into a value within the range, and the value back into a
 * thumb position. valueAt and layoutParts are inverses over the same travel(), so a change to one
 * needs the matching change in the other. The setters end in layoutParts and stay silent. Moves by
 * the player go through changeTo, or through the end of a drag that isn't live, and those send
 * CHANGE.
 */
#include "platform/ui/ScrollBar.h"

#include <algorithm>

#include "platform/input/TouchEvent.h"

namespace platform {

ScrollBar::ScrollBar(std::unique_ptr<Button> thumb, std::unique_ptr<DisplayObject> track) {
    if (track) _track = addChild(std::move(track));
    // Without a thumb an empty button takes its place, so the other methods can use _thumb
    // unchecked.
    _thumb = addChild(thumb ? std::move(thumb) : std::make_unique<Button>(Texture{}));
    _thumbSub = TouchEvent::listen(*_thumb, [this](const TouchEvent& e) { onThumbTouch(e); });
    _trackSub = TouchEvent::listen(*this, [this](const TouchEvent& e) { onTrackTouch(e); });
    layoutParts();
}

void ScrollBar::setRange(float minimum, float maximum) {
    _min = minimum;
    // A maximum below the minimum collapses the range: (10, 5) becomes 10 to 10, which also keeps
    // the bounds valid for std::clamp.
    _max = std::max(minimum, maximum);
    _value = std::clamp(_value, _min, _max);
    layoutParts();
}

void ScrollBar::setValue(float value) {
    _value = std::clamp(value, _min, _max);
    layoutParts();
}

void ScrollBar::setLength(float length) {
    _length = std::max(0.f, length);
    layoutParts();
}

void ScrollBar::setPadding(float top, float left, float bottom) {
    _padTop = top, _padLeft = left, _padBottom = bottom;
    layoutParts();
}

float ScrollBar::barWidth() const {
    return _padLeft + _thumb->width();
}

float ScrollBar::travel() const {
    return std::max(0.f, _length - _padTop - _padBottom - _thumb->height());
}

float ScrollBar::valueAt(float thumbY) const {
    const float t = travel();
    // With a length of 100, paddings of 5 and a thumb 20 high, travel is 70; a thumb at 40 gives a
    // share of 0.5, so 100 in a range of 0 to 200. Without travel the minimum is the answer, not a
    // division by zero.
    const float share = t > 0 ? std::clamp((thumbY - _padTop) / t, 0.f, 1.f) : 0;
    return _min + share * (_max - _min);
}

void ScrollBar::layoutParts() {
    const bool scrollable = _max > _min;
    _thumb->setVisible(scrollable);
    setTouchable(scrollable);
    if (_track) {
        _track->setPosition(_padLeft, _padTop);
        _track->setHeight(std::max(0.f, _length - _padTop - _padBottom));
    }
    const float share = scrollable ? (_value - _min) / (_max - _min) : 0;
    _thumb->setPosition(_padLeft, _padTop + share * travel());
}

void ScrollBar::changeTo(float value) {
    value = std::clamp(value, _min, _max);
    // Dragging on past an end clamps to the same value and so sends no repeated CHANGE.
    if (value == _value) return;
    _value = value;
    layoutParts();
    dispatch(CHANGE);
}

DisplayObject* ScrollBar::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    if (local.x < 0 || local.y < 0 || local.x >= barWidth() || local.y >= _length) return nullptr;
    DisplayObject* hit = DisplayObjectContainer::hitTest(local);
    // Bare places within the bar answer as the bar itself, so a press there still reaches
    // onTrackTouch.
    return hit ? hit : this;
}

void ScrollBar::onThumbTouch(const TouchEvent& e) {
    const Touch* t = e.getTouch(_thumb);
    if (!t) return;
    const float y = t->location(this).y;
    switch (t->phase) {
        case TouchPhase::Began:
            _dragging = true;
            // Where on the thumb it was taken; subtracting this later keeps the thumb from jumping
            // under the finger.
            _grabOffset = y - _thumb->y();
            _valueAtGrab = _value;
            break;
        case TouchPhase::Moved:
            if (!_dragging) break;
            if (liveDragging) {
                changeTo(valueAt(y - _grabOffset));
            } else {
                // Only the thumb follows here; _value waits for the release, which reads it back
                // from the thumb's position.
                _thumb->setY(std::clamp(y - _grabOffset, _padTop, _padTop + travel()));
            }
            break;
        case TouchPhase::Ended:
            if (!_dragging) break;
            _dragging = false;
            if (!liveDragging) {
                _value = valueAt(_thumb->y());
                layoutParts();
                if (_value != _valueAtGrab) dispatch(CHANGE);
            }
            break;
        default:
            break;
    }
}

void ScrollBar::onTrackTouch(const TouchEvent& e) {
    const Touch* t = e.getTouch(this, TouchPhase::Began);
    // A press on the thumb belongs to onThumbTouch; without this check, grabbing it would page as
    // well.
    if (!t || t->isTouching(_thumb)) return;
    const float y = t->location(this).y;
    // A press above the thumb's top goes back a page, any other goes on a page. Without a page the
    // thumb is centred on the press, hence the half height.
    if (_page > 0)
        changeTo(_value + (y < _thumb->y() ? -_page : _page));
    else
        changeTo(valueAt(y - _thumb->height() / 2));
}

}  // namespace platform
