#pragma once
#include <cstdint>

#include "platform/display/DisplayObject.h"

namespace platform {

// A filled rectangle from (0, 0) to (width, height) of its own space, in one colour (0xRRGGBB).
class Quad : public DisplayObject {
  public:
    Quad(float width, float height, uint32_t color = 0xffffff) : _w(width), _h(height), _color(color) {}

    uint32_t color() const { return _color; }
    void setColor(uint32_t rgb) { _color = rgb; }
    // The unscaled size; width() and height() of the base class include the scale.
    float quadWidth() const { return _w; }
    float quadHeight() const { return _h; }
    void setQuadSize(float width, float height) { _w = width, _h = height; }

    Rect bounds(const DisplayObject* space) const override {
        return transformationMatrixTo(space).transformRect({0, 0, _w, _h});
    }
    const char* typeName() const override { return "Quad"; }
    void render(Painter& painter) const override;

  private:
    float _w, _h;
    uint32_t _color;
};

}  // namespace platform
