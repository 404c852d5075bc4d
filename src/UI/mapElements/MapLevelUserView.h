#pragma once
#include <memory>

#include "UI/elements/UserViewWithBoldFrame.h"
#include "platform/display/Geometry.h"

namespace platform {
class Image;
class Tween;
}  // namespace platform

// The player's marker on the map: his photo in the bold frame beside the level he stands on, and an
// arrow from the photo's edge to the level. The arrow is hidden while the marker moves. The marker
// takes no touches, so a tap on it reaches the button or the map beneath.
class MapLevelUserView : public UserViewWithBoldFrame {
  public:
    static constexpr int ARROW_WIDTH = 20;
    static constexpr int ARROW_HEIGHT = 20;
    static constexpr double ARROW_GROW_SECONDS = 0.3;
    // Where the marker stands beside its level, and so which edge the arrow leaves from.
    static constexpr int POSITION_ABOVE = 0;
    static constexpr int POSITION_RIGHT = 1;
    static constexpr int POSITION_LEFT = 2;

    MapLevelUserView();

    // Shows the arrow on the photo's edge that faces the level (bottom, left or right edge for a
    // marker above, right of or left of it), growing out of the edge.
    void showArrow(int posType);
    // Turns the arrow back to pointing down and makes it invisible and flat under the photo's middle.
    void hideArrow();

    platform::Image* arrow() const { return _arrow; }
    // The photo and its frame in the marker's own coordinates, the arrow left out.
    const platform::Rect& photoRect() const { return _photoRect; }

    const char* typeName() const override { return "MapLevelUserView"; }

  protected:
    void onDispose() override;

  private:
    void stopArrow();

    platform::Rect _photoRect;
    platform::Image* _arrow = nullptr;
    std::shared_ptr<platform::Tween> _arrowTween;
};
