#pragma once
#include "UI/window/BaseWindow.h"

class ProportionTextField;

// The leave-level window, in its minimal form until level play comes: "leave" closes it and ends the
// level as left, "back_to_game" only closes it. It has no close button of its own.
//
// Params: `levelData`, the record of the running level.
class ExitLevelWindow : public BaseWindow {
  public:
    BaseButton* leaveButton() const { return _leave; }
    BaseButton* backButton() const { return _back; }

    const char* typeName() const override { return "ExitLevelWindow"; }

  protected:
    std::string bgTextureName() const override { return "win_bg_7"; }
    double viewParam() const override { return 0.8; }
    void addBtnClose() override {}
    void createContent() override;

  private:
    void onLeave();

    BaseButton* _leave = nullptr;
    BaseButton* _back = nullptr;
};
