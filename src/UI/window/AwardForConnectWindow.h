#pragma once
#include "UI/window/BaseWindow.h"

class ProportionTextField;
class WndSimpleTitle;
namespace platform {
class Image;
}

// The reward for connecting a social network: the thanks, the coins and "good". Every way of closing
// it claims the coins from the game server ("me/save" {coins_20: 1}, the screen blocked); it slides
// out once the claim is answered, whatever the answer.
//
// The device counts the reward as given ("is_first_connected") only when the game server itself
// answered the claim: the local server grants no coins, so after its answer the window comes again
// at the next run's first lobby instead of thanking the player for nothing for good.
class AwardForConnectWindow : public BaseWindow {
  public:
    static constexpr int COINS = 20;

    WndSimpleTitle* title() const { return _title; }
    platform::Image* coinsIcon() const { return _icon; }
    ProportionTextField* coinsText() const { return _coins; }
    BaseButton* goodButton() const { return _good; }

    const char* typeName() const override { return "AwardForConnectWindow"; }

  protected:
    std::string bgTextureName() const override { return "win_bg_7"; }
    double viewParam() const override { return 0.9; }
    void createContent() override;
    void handleClose() override;
    void onDispose() override;

  private:
    // Runs for the claim's answer even when the window is gone by then.
    static void claimAnswered();

    WndSimpleTitle* _title = nullptr;
    platform::Image* _icon = nullptr;
    ProportionTextField* _coins = nullptr;
    BaseButton* _good = nullptr;
};
