#pragma once
#include <optional>
#include <string>

#include "UI/window/BaseWindow.h"
#include "managers/StoreBuys.h"
#include "platform/core/EventDispatcher.h"

class BaseButton;
class BuyForCoinsMiddleButton;
class ProportionTextField;
class WndSimpleTitle;

// The window that comes up in place of a level when no life is left: the time until the next life
// counting down, a full refill for coins, and a way to ask friends for lives. A refill bought closes
// it.
//
// Params: `afterComplete`, opened at the end of the after-win sequence: closing it by its close
// button then hands over to the promotion hook.
class NoLifesWindow : public BaseWindow {
  public:
    static constexpr const char* BACKGROUND = "win_bg_1";
    static constexpr const char* ZERO_TIME = "00:00";

    void init(WindowParams params) override;
    // Shows "00:00", and follows the recovery countdown while one runs.
    void updateRecoveryLifeTime();

    WndSimpleTitle* title() const { return _title; }
    ProportionTextField* timeField() const { return _time; }
    // nullptr when the catalogue sells no lives.
    BuyForCoinsMiddleButton* buyButton() const { return _buy; }
    BaseButton* askButton() const { return _ask; }

    const char* typeName() const override { return "NoLifesWindow"; }

  protected:
    std::string bgTextureName() const override { return BACKGROUND; }
    double viewParam() const override { return 0.8; }
    std::string openSound() const override { return "NoLifesPopUp1"; }
    void createContent() override;
    void handleCloseClick() override;
    void onDispose() override;

  private:
    void onBuy();

    WndSimpleTitle* _title = nullptr;
    ProportionTextField* _time = nullptr;
    BuyForCoinsMiddleButton* _buy = nullptr;
    BaseButton* _ask = nullptr;
    std::optional<StoreBuys::Product> _product;
    platform::Subscription _timerUpdate, _timerComplete;
};
