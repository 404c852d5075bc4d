#pragma once
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"

namespace platform {

// The frame statistics of test builds, drawn above everything: frames per second, the milliseconds the
// last frame took and its draw calls, in a small built-in pixel font (no font files needed).
class StatsDisplay : public DisplayObjectContainer {
  public:
    StatsDisplay();
    void update(double fps, double frameMs, int drawCalls);
    const std::string& text() const { return _text; }
    const char* typeName() const override { return "StatsDisplay"; }

  private:
    void setText(const std::string& text);
    Texture _font;
    std::string _text;
};

}  // namespace platform
