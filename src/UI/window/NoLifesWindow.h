#pragma once
#include "UI/window/StandInWindow.h"

// The window that comes up in place of a level when no life is left, in its minimal form until the
// shop comes: its title and the close button.
//
// Params: `afterComplete`, opened at the end of the after-win sequence.
class NoLifesWindow : public StandInWindow {
  public:
    const char* typeName() const override { return "NoLifesWindow"; }

  protected:
    std::string titleText() const override;
};
