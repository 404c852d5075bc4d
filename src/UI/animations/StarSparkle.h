#pragma once
#include <memory>

#include "platform/core/Calls.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Image;
}

// A star that flares up over a prize: it grows to half its size while turning half a turn, then
// shrinks away while finishing the turn, a second each. A repeating one rests and flares again for
// as long as it lives; a single one removes itself. Its parent owns it, and its tweens and its pause
// end with it.
class StarSparkle : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* TEXTURE = "star_lightning_2";
    static constexpr double HALF_SECONDS = 1;
    static constexpr double REST_SECONDS = 2;
    static constexpr float PEAK_SCALE = 0.5f;

    explicit StarSparkle(bool repeat);

    // A sparkle centred on a point of the parent, already playing; null without the picture.
    static StarSparkle* playOn(platform::DisplayObjectContainer* parent, platform::Point centre, bool repeat);

    const char* typeName() const override { return "StarSparkle"; }

  protected:
    void onDispose() override;

  private:
    void flare();

    platform::Image* _star = nullptr;
    bool _repeat;
    platform::CallHandle _rest;
};
