#pragma once
#include "platform/display/Event.h"

namespace platform {

// "keyDown", sent to the stage. A listener that prevents the default keeps the application from its
// own action (the back key's is to quit).
class KeyEvent : public Event {
  public:
    static constexpr const char* KEY_DOWN = "keyDown";
    // Escape on a keyboard and the back key of Android both arrive as BACK.
    enum class Key { Back, Other };

    KeyEvent(Key key, int sdlKeycode) : Event(KEY_DOWN), _key(key), _keycode(sdlKeycode) {}

    Key key() const { return _key; }
    int keycode() const { return _keycode; }
    void preventDefault() const { _prevented = true; }
    bool isDefaultPrevented() const { return _prevented; }

  private:
    Key _key;
    int _keycode;
    mutable bool _prevented = false;
};

}  // namespace platform
