#pragma once
#include <cstdint>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

// The root of the display tree: the size of the drawing area in stage pixels and the colour behind
// everything. A point inside the stage that hits nothing else hits the stage itself.
class Stage : public DisplayObjectContainer {
  public:
    Stage(int width, int height, uint32_t color = 0x000000) : _width(width), _height(height), _color(color) {}

    int stageWidth() const { return _width; }
    int stageHeight() const { return _height; }
    // Changes the size and sends "resize" to the stage.
    void setSize(int width, int height);
    uint32_t color() const { return _color; }
    void setColor(uint32_t rgb) { _color = rgb; }

    DisplayObject* hitTest(Point local) override;
    const char* typeName() const override { return "Stage"; }

  private:
    int _width, _height;
    uint32_t _color;
};

}  // namespace platform
