#pragma once
#include <vector>

#include "platform/display/Geometry.h"

// Where the player's marker goes beside a level button: above it when there is room, else to its
// right, else to its left, else wherever it covers the least of another button; never partly off
// the map's sides. A place off the map's top or bottom counts as taken, so the photo of a level at
// the top of the map stands beside it rather than cut by the edge.
struct MarkerPlace {
    platform::Point centre;
    int side = 0;  // MapLevelUserView::POSITION_ABOVE, _RIGHT or _LEFT

    // button: the level's button (x, y, bgWidth, bgHeight) in map pixels; others: the other buttons'
    // rectangles, in the order they are examined; width and height: the marker's scaled size; scale:
    // its scale, which sets the gap; areaWidth, areaHeight: the size of the map's picture area.
    static MarkerPlace choose(const platform::Rect& button, const std::vector<platform::Rect>& others,
                              float width, float height, float scale, float areaWidth, float areaHeight);
};
