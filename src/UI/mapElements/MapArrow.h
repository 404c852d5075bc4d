#pragma once
#include <memory>

namespace platform {
class Image;
}

// The small gold triangles that point at photos on the map. They are drawn when made, so no picture
// of the pack is needed, and drawn again after a loss of the GPU context.
namespace MapArrow {
constexpr uint32_t COLOR = 0xE0A43A;
enum class Points { Down, Up };
// A triangle of width x height pixels whose tip is at the middle of its bottom (Down) or top (Up)
// edge; its pivot is at its origin.
std::unique_ptr<platform::Image> make(int width, int height, Points points);
}  // namespace MapArrow
