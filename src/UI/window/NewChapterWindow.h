#pragma once
#include "UI/window/StandInWindow.h"

// The window that opens the next chapter, in its minimal form until its friends' places and buy
// button come: its title and the close button.
//
// Params: `friends`, the records of the friends who sent help to open the next chapter (json);
// `afterComplete`, opened at the end of the after-win sequence.
class NewChapterWindow : public StandInWindow {
  public:
    // Opens the window, unless the player's chapter is the last one; the window, or nullptr.
    static NewChapterWindow* show(bool afterComplete = false);

    const char* typeName() const override { return "NewChapterWindow"; }

  protected:
    std::string titleText() const override;
};
