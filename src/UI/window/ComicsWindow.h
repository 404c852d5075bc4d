#pragma once
#include "UI/window/StandInWindow.h"

// The comics the player has seen, in its minimal form until its content comes: its title and the close
// button.
class ComicsWindow : public StandInWindow {
  public:
    const char* typeName() const override { return "ComicsWindow"; }

  protected:
    std::string titleText() const override;
};
