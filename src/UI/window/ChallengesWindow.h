#pragma once
#include "UI/window/StandInWindow.h"

// The challenges between the player and his friends, in its minimal form until its content comes: its title
// and the close button.
class ChallengesWindow : public StandInWindow {
  public:
    const char* typeName() const override { return "ChallengesWindow"; }

  protected:
    std::string titleText() const override;
};
