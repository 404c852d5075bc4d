#pragma once
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"

namespace platform {

// A picture cut in three along one direction: the two ends keep their shape and the middle stretches,
// so a frame or a bar takes any length. Across the direction all three scale alike; ends that do not
// fit the length shrink together and the middle vanishes.
class ThreeSliceImage : public DisplayObjectContainer {
  public:
    enum class Direction { Horizontal, Vertical };

    // firstRegion and secondRegion: the lengths, in the texture's pixels, of the first end and of the
    // middle along the direction; the second end is what remains.
    ThreeSliceImage(const Texture& texture, float firstRegion, float secondRegion,
                    Direction direction = Direction::Horizontal);

    void setSize(float width, float height);
    float sliceWidth() const { return _w; }
    float sliceHeight() const { return _h; }

    const char* typeName() const override { return "ThreeSliceImage"; }

  private:
    Direction _dir;
    float _first, _middle, _last;
    float _w, _h;
    Image* _parts[3];
};

}  // namespace platform
