#pragma once
#include "UI/window/StandInWindow.h"

// The gifts and help between the player and his friends, in its minimal form until its content comes: its
// title and the close button.
class HelpFriendsWindow : public StandInWindow {
  public:
    const char* typeName() const override { return "HelpFriendsWindow"; }

  protected:
    std::string titleText() const override;
};
