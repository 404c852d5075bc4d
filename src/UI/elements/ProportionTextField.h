#pragma once
#include <cstdint>
#include <string>

#include "platform/text/TextField.h"

// The text field of every view: its box and font size are given in design pixels. It never takes
// touches, so it cannot steal a press from the button or panel it sits on.
class ProportionTextField : public platform::TextField {
  public:
    ProportionTextField(int width, int height, std::string text, std::string fontName = "Verdana",
                        int fontSize = 12, uint32_t color = 0, bool bold = false);

    const char* typeName() const override { return "ProportionTextField"; }
};
