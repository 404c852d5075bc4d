#pragma once
#include <memory>
#include <string_view>

#include "platform/core/Calls.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Tween;
}
class ProportionTextField;

// A number of points that grows out of a cell or a piece, rises a little and fades, on the global
// clock. Its parent owns it; whoever keeps one to end it early holds it borrowed.
class PopupScore : public platform::DisplayObjectContainer {
  public:
    static constexpr double GROW_TIME = 0.4;
    static constexpr double FADE_DELAY = 0.1;
    static constexpr double FADE_TIME = 0.8;
    static constexpr int RISE = 5;
    // A popup that starts late stands this much lower.
    static constexpr int DELAYED_DROP = 20;
    static constexpr int WIDTH = 100;
    static constexpr int HEIGHT = 35;
    static constexpr int FONT_SIZE = 28;

    // The font number of a piece colour (COLORS): 1..6 for themselves, 7 for the colourless 10,
    // 0 for anything else.
    static constexpr int fontNumber(int colour) {
        return colour >= 1 && colour <= 6 ? colour : colour == 10 ? 7 : 0;
    }

    // At scale 0 with its pivot at its centre; the caller places it, adds it and calls play.
    PopupScore(int points, int colour);

    // A popup at a point of the screen, on top of the level screen; with a delay it stands lower and
    // starts after the delay. Null when no level screen is there to hold it.
    static PopupScore* addScore(int points, platform::Point place, int colour = 0, double delay = 0);

    // Grows, waits, rises and fades, then ends itself: 1.3 s in all. The duration and easing are
    // the fade's own values and do not change it.
    void play(double duration = FADE_TIME, std::string_view transition = "linear");
    // Ends it now, a start still pending included. A second call does nothing.
    void destroyPopup();

    const ProportionTextField* textField() const { return _tfScore; }
    const char* typeName() const override { return "PopupScore"; }

  protected:
    void onDispose() override;

  private:
    void fade();

    std::shared_ptr<platform::Tween> _tw;
    ProportionTextField* _tfScore = nullptr;
    platform::CallHandle _start;
};
