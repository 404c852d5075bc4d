#pragma once
#include <string>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Image;
class TextField;
}  // namespace platform

// The title plate of the level windows: a wooden plank with one text centred on it in the bold face,
// shrunk to fit the plank.
class LevelWindowTitle : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* PLATE = "win_title_bg";
    static constexpr int FONT_SIZE = 28;
    static constexpr uint32_t COLOR = 0x7A3A08;

    explicit LevelWindowTitle(const std::string& text);

    std::string text() const;
    platform::TextField* textField() const { return _text; }
    void destroy() { dispose(); }

    const char* typeName() const override { return "LevelWindowTitle"; }

  protected:
    void onDispose() override;

  private:
    platform::Image* _plate = nullptr;
    platform::TextField* _text = nullptr;
};
