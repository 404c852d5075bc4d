#pragma once
#include "UI/window/AvatarWindow.h"

class ProportionTextField;
class WndSimpleTitle;

// The window that asks before a level is given up: "leave" closes it and loses the level as left;
// "back_to_game" and the back key only close it, and play goes on. It has no close button.
//
// Params: `levelData`, the record of the running level (not read).
class ExitLevelWindow : public AvatarWindow {
  public:
    static constexpr const char* AVATAR = "finish_lv_avatar";
    static constexpr int TITLE_SIZE = 30;

    void init(WindowParams params) override;

    WndSimpleTitle* title() const { return _title; }
    ProportionTextField* text() const { return _text; }
    BaseButton* leaveButton() const { return _leave; }
    BaseButton* backButton() const { return _back; }

    const char* typeName() const override { return "ExitLevelWindow"; }

  protected:
    std::string bgTextureName() const override { return "win_bg_5"; }
    double viewParam() const override { return 1.3; }
    std::string avatarTexture() const override { return AVATAR; }
    void addBtnClose() override {}
    void onDispose() override;

  private:
    void onLeave();

    WndSimpleTitle* _title = nullptr;
    ProportionTextField* _text = nullptr;
    BaseButton* _leave = nullptr;
    BaseButton* _back = nullptr;
};
