/*
 * Draws a button as one Image inside an inner container and drives its state from touches. A state
 * change goes through setState() to refresh(), which picks the picture and, for a down or disabled
 * state without one, scales or fades the inner container. Children added to the button itself lie
 * outside that container, so they keep their own look.
 */
#include "platform/display/Button.h"

#include "platform/input/TouchEvent.h"

namespace platform {

Button::Button(Texture up, Texture down, Texture over, Texture disabled) {
    _textures[int(State::Up)] = std::move(up);
    _textures[int(State::Down)] = std::move(down);
    _textures[int(State::Over)] = std::move(over);
    _textures[int(State::Disabled)] = std::move(disabled);
    _contents = addChild(std::make_unique<DisplayObjectContainer>());
    _body = _contents->addChild(std::make_unique<Image>(_textures[int(State::Up)]));
    setTouchHandling(true);
}

void Button::setTexture(State state, Texture texture) {
    _textures[int(state)] = std::move(texture);
    refresh();
}

void Button::setState(State state) {
    _state = state;
    refresh();
}

void Button::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    setState(enabled ? State::Up : State::Disabled);
}

void Button::setTouchHandling(bool on) {
    if (!on) return _touchSub.reset();
    // A second call keeps the current subscription, so one touch is not handled twice.
    if (!_touchSub) _touchSub = TouchEvent::listen(*this, [this](const TouchEvent& e) { onTouch(e); });
}

void Button::refresh() {
    const Texture& own = _textures[int(_state)];
    const Texture& up = _textures[int(State::Up)];
    _body->setTexture(own ? own : up);
    const float w = _body->quadWidth(), h = _body->quadHeight();
    const bool shrink = _state == State::Down && !own && scaleWhenDown != 1;
    _contents->setScale(shrink ? scaleWhenDown : 1);
    // Half of the lost size goes on each side: at width 100 and scale 0.9 the x offset is 5.
    _contents->setPosition(shrink ? w * (1 - scaleWhenDown) / 2 : 0,
                           shrink ? h * (1 - scaleWhenDown) / 2 : 0);
    _contents->setAlpha(_state == State::Disabled && !own ? alphaWhenDisabled : 1);
}

void Button::onTouch(const TouchEvent& e) {
    if (!_enabled) return;
    const Touch* t = e.getTouch(this);
    if (!t) {
        if (_state != State::Up) setState(State::Up);
        return;
    }
    switch (t->phase) {
        case TouchPhase::Hover:
            if (_state != State::Over) setState(State::Over);
            break;
        case TouchPhase::Began:
            setState(State::Down);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            // The bounds are taken in the root's space because the touch position is global.
            const bool inside = bounds(nullptr).contains({t->globalX, t->globalY});
            if (_state == State::Down && !inside)
                setState(State::Up);
            else if (_state == State::Up && inside)
                setState(State::Down);
            break;
        }
        case TouchPhase::Ended: {
            // Worked out before setState() overwrites the down state; the event goes out last, so
            // its listeners find the button already up.
            const bool trigger = _state == State::Down && bounds(nullptr).contains({t->globalX, t->globalY});
            setState(State::Up);
            if (trigger) dispatch(Event::TRIGGERED);
            break;
        }
    }
}

}  // namespace platform
