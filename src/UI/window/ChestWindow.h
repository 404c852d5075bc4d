#pragma once
#include "UI/window/StandInWindow.h"

// The daily chest, in its minimal form until its content comes: its title and the close button.
class ChestWindow : public StandInWindow {
  public:
    const char* typeName() const override { return "ChestWindow"; }

  protected:
    std::string titleText() const override;
};
