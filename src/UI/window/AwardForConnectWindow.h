#pragma once
#include "UI/window/BaseWindow.h"

class ProportionTextField;

// The reward for connecting a social network, in its minimal form until the friends' windows come:
// the thanks, the coins and "good". Closing it claims the coins from the game server and slides out
// once the server has answered.
class AwardForConnectWindow : public BaseWindow {
  public:
    static constexpr int COINS = 20;

    BaseButton* goodButton() const { return _good; }

    const char* typeName() const override { return "AwardForConnectWindow"; }

  protected:
    std::string bgTextureName() const override { return "win_bg_7"; }
    double viewParam() const override { return 0.8; }
    void createContent() override;
    void handleClose() override;

  private:
    BaseButton* _good = nullptr;
};
