#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Geometry.h"

namespace platform {
class Image;
}

// The speech cloud of the tutorial: a rounded body with an arrow on one of six sides, and a content
// area over the body into which the owner puts the character's text.
class CloudWithArrow : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* POSITION_LEFT = "left";
    static constexpr const char* POSITION_LEFTUP = "leftup";
    static constexpr const char* POSITION_LEFTDOWN = "leftdown";
    static constexpr const char* POSITION_RIGHT = "right";
    static constexpr const char* POSITION_RIGHTUP = "rightup";
    static constexpr const char* POSITION_RIGHTDOWN = "rightdown";
    static constexpr float CORNER_RADIUS = 10;

    // The body's size in design pixels and the arrow's side; any other side means no arrow.
    struct Params {
        int w = 0;
        int h = 0;
        std::string p;
    };
    // Where the body and the arrow lie in the cloud's own space.
    struct Geometry {
        platform::Rect body;
        std::optional<std::array<platform::Point, 3>> arrow;  // base, tip, base
    };
    static Geometry geometry(const Params& params);

    explicit CloudWithArrow(const Params& params);

    platform::DisplayObjectContainer* content() const { return _content; }
    void addContentChild(std::unique_ptr<platform::DisplayObject> child);
    platform::Image* picture() const { return _picture; }

    const char* typeName() const override { return "CloudWithArrow"; }

  protected:
    void onDispose() override;

  private:
    platform::Image* _picture = nullptr;
    platform::DisplayObjectContainer* _content = nullptr;
};
