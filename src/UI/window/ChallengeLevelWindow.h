#pragma once
#include "UI/window/StandInWindow.h"

// The window that sends a won level to friends as a challenge, in its minimal form until the
// challenges come: its title and the close button; it sends nothing.
//
// Params: `curScore`, the run's score; `levelData`, the won level's wrapper (LevelInfoData, shared);
// `callbackOK`, run once a challenge was sent.
class ChallengeLevelWindow : public StandInWindow {
  public:
    const char* typeName() const override { return "ChallengeLevelWindow"; }

  protected:
    std::string titleText() const override;
};
