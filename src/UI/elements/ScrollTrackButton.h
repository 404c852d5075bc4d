#pragma once
#include <functional>

#include "UI/elements/BaseButton.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Geometry.h"

namespace platform {
class TouchEvent;
}

// The drag handle of a scroll panel. It never clicks: it reports every move of a finger that pressed
// it, with the current and the previous position in stage coordinates, also once the finger has
// left the handle, until the finger lifts.
class ScrollTrackButton : public BaseButton {
  public:
    using MoveCallback = std::function<void(platform::Point current, platform::Point previous)>;
    static inline const Skin SKIN_SCROLL_BTN{"scrol_btn"};

    explicit ScrollTrackButton(MoveCallback onMove);

    bool dragging() const { return _dragging; }

    const char* typeName() const override { return "ScrollTrackButton"; }

  protected:
    void onDispose() override;

  private:
    void onHandleTouch(const platform::TouchEvent& e);

    MoveCallback _onMove;
    platform::Subscription _touchSub;
    bool _dragging = false;
};
