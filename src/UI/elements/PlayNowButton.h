#pragma once
#include <functional>
#include <memory>

#include "UI/elements/BaseButton.h"

namespace platform {
class Tween;
}

// The big Play Now of the title menu and the lobby: centred on its own middle and breathing without
// end, a second smaller, a second larger, around the scale that gives it the asked width.
class PlayNowButton : public BaseButton {
  public:
    static constexpr const char* TEXTURE = "play_now_btn";
    static constexpr const char* CLICK_SOUND = "ClickStartGame";
    static constexpr double PULSE_SECONDS = 1;
    static constexpr float PULSE_AMPLITUDE = 0.05f;

    // width 0 keeps the picture's own size.
    explicit PlayNowButton(std::function<void()> onClick = {}, float width = 0);

    // The scale around which the button pulses.
    float baseScale() const { return _baseScale; }

    const char* typeName() const override { return "PlayNowButton"; }

  protected:
    void onDispose() override;

  private:
    // One half of the pulse, which hands over to the other half without losing the time left over.
    std::shared_ptr<platform::Tween> pulseTween(bool shrinking);

    float _baseScale = 1;
};
