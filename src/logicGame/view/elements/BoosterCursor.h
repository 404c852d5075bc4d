#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/EventDispatcher.h"
#include "platform/display/Borrowed.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Geometry.h"

namespace platform {
class Tween;
}

// The picture of the booster the player is aiming ("booster_" + id, its top-left corner at the
// cursor's origin). It lies on the main view above everything there, takes no touches, follows a
// hovering pointer, and once the booster is paid for flies onto the target cell and wobbles before
// its callback lets the booster act. The booster that acts on the whole board has none; there is
// never more than one.
class BoosterCursor : public platform::DisplayObjectContainer {
  public:
    static constexpr double FLIGHT_TIME = 0.5;
    static constexpr double WOBBLE_TIME = 0.3;
    static constexpr float WOBBLE_ROTATION = -0.1f;
    static constexpr float WOBBLE_SCALE = 1.1f;

    // A cursor for booster 1 or 3, unless one is shown already; nothing for booster 2, nor while
    // there is no main view to lie on. It starts with its picture centred on the given point of the
    // stage (the booster's button), else at the main view's origin: a touch screen has no pointer to
    // bring it anywhere until it flies.
    static void show(int boosterId, std::optional<platform::Point> startAt = std::nullopt);
    // Ends the cursor, if any; a flight or wobble under way never calls its callback then.
    static void hide();
    static BoosterCursor* instance() { return _instance.get(); }

    explicit BoosterCursor(int boosterId);

    int boosterId() const { return _boosterId; }
    // Stops following the pointer.
    void removeListeners();
    // Flies to a point of the stage in FLIGHT_TIME, wobbles, then calls back and ends itself.
    void moveToAndAnimate(platform::Point stagePoint, std::function<void()> callback);
    void destroyAnimation();

    const char* typeName() const override { return "BoosterCursor"; }

  private:
    void followPointer(platform::DisplayObject& over);
    void onMoveComplete();
    void onAnimationComplete();
    void stopTween();

    int _boosterId;
    std::shared_ptr<platform::Tween> _tw;
    std::function<void()> _callback;
    platform::Subscription _follow;

    static inline platform::Borrowed<BoosterCursor> _instance;
};
