#pragma once
#include <string>

#include "UI/window/BaseWindow.h"
#include "managers/StoreBuys.h"

class BaseButton;
class WndSimpleTitle;
namespace platform {
class Image;
}

// The notice after every purchase of the shop and the no-lives window: complete or gone wrong, with
// OK to close it. It has no close button; the avatar stands on the plate's top edge.
//
// Params: `result`, true for a purchase that went through (anything else reports a failure).
class PurchaseResultWindow : public BaseWindow {
  public:
    static constexpr const char* BACKGROUND = "win_bg_4";
    static constexpr const char* AVATAR = "finish_lv_avatar";

    static void show(bool result);
    // Buys a good for coins and reports how it went; the report needs nothing of the caller, which
    // may be gone by the time the answer comes. A purchase given up at the coins question reports
    // nothing.
    static void buyForCoins(const StoreBuys::Product& product);

    void init(WindowParams params) override;
    void updateView() override;

    bool result() const { return _params.value<bool>("result"); }
    WndSimpleTitle* message() const { return _message; }
    BaseButton* okButton() const { return _ok; }
    platform::Image* avatar() const { return _avatar; }

    const char* typeName() const override { return "PurchaseResultWindow"; }

  protected:
    std::string bgTextureName() const override { return BACKGROUND; }
    double viewParam() const override { return 0.8; }
    std::string openSound() const override { return "PurchaseGoodOpen1"; }
    std::string closeSound() const override { return "PurchaseResultClose1"; }
    void addBtnClose() override {}
    // The avatar's rise counts in the centring, so that it never leaves the screen's top.
    int offsetY() const override;
    void createContent() override;
    void onDispose() override;

  private:
    void placeAvatar();

    WndSimpleTitle* _message = nullptr;
    BaseButton* _ok = nullptr;
    platform::Image* _avatar = nullptr;
};
