#pragma once
#include "UI/window/StandInWindow.h"

// The result of a won challenge, in its minimal form until the challenges come: its title and the
// close button. Closing it runs the params' `onClose`, which hands the lobby back to the player.
//
// Params: `curScore`, the run's score; `levelData`, the won level's wrapper (LevelInfoData, shared);
// `onClose`, run when the window starts closing.
class ChallengeResult : public StandInWindow {
  public:
    const char* typeName() const override { return "ChallengeResult"; }

  protected:
    std::string titleText() const override;
    void handleClose() override;
};
