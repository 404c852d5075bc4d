#pragma once
#include "platform/core/EventDispatcher.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"

namespace platform {

class TouchEvent;

// A button of one picture per state. A press that begins on the button (or on anything inside it) and
// ends on it sends "triggered" (not bubbling) to the button; the press leaving it shows the up state
// until it comes back. A button inside another button triggers first, then the outer one, as the touch
// bubbles. A state without its own picture shows the up picture, scaled to 0.9 about the centre when
// down and at half alpha when disabled. Children added to the button lie above its picture.
class Button : public DisplayObjectContainer {
  public:
    enum class State { Up, Down, Over, Disabled };

    explicit Button(Texture up, Texture down = {}, Texture over = {}, Texture disabled = {});

    // Any state may be given an empty texture: it then shows the up picture as described above.
    void setTexture(State state, Texture texture);
    const Texture& texture(State state) const { return _textures[int(state)]; }

    State state() const { return _state; }
    // Changes the look only: a button shown disabled still triggers.
    void setState(State state);
    // A disabled button shows the disabled look and does not trigger.
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    // Drops (or restores) the built-in touch handling: no state changes and no "triggered" from
    // touches, for buttons that handle their touches themselves.
    void setTouchHandling(bool on);

    // The picture of the current state.
    Image* body() const { return _body; }
    float scaleWhenDown = 0.9f;
    float alphaWhenDisabled = 0.5f;

    const char* typeName() const override { return "Button"; }

  private:
    void onTouch(const TouchEvent& e);
    void refresh();

    Texture _textures[4];
    DisplayObjectContainer* _contents;
    Image* _body;
    State _state = State::Up;
    bool _enabled = true;
    Subscription _touchSub;
};

}  // namespace platform
