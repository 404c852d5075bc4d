#pragma once
#include "platform/display/DisplayObjectContainer.h"

class ProportionTextField;

// A small round badge with a number: a piece's lives or a barrel's fuse, and
// the chests counted on the score panel. Its pivot is its centre, so it sits
// centred where it is placed.
class SpeckCounter : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* PICTURE = "chest_counter";
    static constexpr int FONT_SIZE = 12;
    static constexpr uint32_t COLOR = 0xFFE192;
    static constexpr float SCALE = 1.3f;

    SpeckCounter();
    void setCount(int count);
    const ProportionTextField* text() const { return _text; }
    const char* typeName() const override { return "SpeckCounter"; }

  private:
    ProportionTextField* _text = nullptr;
};
