#pragma once
#include <string>

#include "UI/elements/ProportionTextField.h"

// A window's title: the embedded Bookman face in bold brown, at the top of its box, shrunk to fit.
class WndSimpleTitle : public ProportionTextField {
  public:
    static constexpr uint32_t COLOR = 0xBD4303;

    WndSimpleTitle(int width, int height, std::string text, int fontSize = 35);

    const char* typeName() const override { return "WndSimpleTitle"; }
};
