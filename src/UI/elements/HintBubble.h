#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "platform/display/Geometry.h"
#include "platform/display/Texture.h"

// The light bubble of the hints: a rounded body and a pointer triangle in one colour, optionally
// with a soft shadow below, drawn at run time into a transparent picture a little larger than the
// shape (so the edge's smoothing is not cut off). It draws itself again after a loss of the GPU context.
class HintBubble {
  public:
    static constexpr uint32_t BUBBLE_COLOR = 0xFFE7C1;
    static constexpr uint32_t TEXT_COLOR = 0x593815;
    static constexpr int MARGIN = 4;

    struct Shape {
        platform::Rect body;
        float radius = 5;
        std::optional<std::array<platform::Point, 3>> pointer;
        bool shadow = true;
    };

    // The picture's size: the shape's extent from (0, 0) plus the margin.
    static int pictureWidth(const Shape& s);
    static int pictureHeight(const Shape& s);
    static platform::Texture draw(const Shape& s);
};
