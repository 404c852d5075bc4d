#pragma once
#include <cstdint>
#include <string>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Quad;
class TextField;
}  // namespace platform

// A colour over the whole screen with a title across it, for the screens that have no pictures of
// their own yet.
class PlainBackdrop : public platform::DisplayObjectContainer {
  public:
    static constexpr uint32_t TITLE_COLOR = 0xFFE192;

    explicit PlainBackdrop(uint32_t color);

    void setTitle(const std::string& text);
    platform::TextField* title() const { return _title; }
    // The colour to the screen's size, the title centred at a share of its height.
    void updateView(float titleShareOfHeight);

    const char* typeName() const override { return "PlainBackdrop"; }

  private:
    platform::Quad* _bg = nullptr;
    platform::TextField* _title = nullptr;
};
