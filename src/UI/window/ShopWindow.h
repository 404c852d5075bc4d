#pragma once
#include "UI/window/StandInWindow.h"

// The shop, in its minimal form until its tabs come: its title and the close button.
//
// Params: `tab`, the tab to open on (optional).
class ShopWindow : public StandInWindow {
  public:
    const char* typeName() const override { return "ShopWindow"; }

  protected:
    std::string titleText() const override;
};
