#pragma once
#include <functional>

#include "UI/elements/BaseButton.h"
#include "managers/StoreBuys.h"

class ProportionTextField;
namespace platform {
class Image;
}

// The price button of one booster pack in the shop: the pack's coins beside a coin. A booster not
// yet opened greys it out for good: it takes no touch and passes nothing on.
class BuyBoosterButton : public BaseButton {
  public:
    using OnBuy = std::function<void(const StoreBuys::Product&)>;

    static constexpr float SCALE = 0.7f;
    static constexpr const char* COIN_TEXTURE = "coins_icon_1";
    static constexpr uint32_t LOCKED_LABEL_COLOR = 0x6E6E6E;

    BuyBoosterButton(StoreBuys::Product product, bool opened, OnBuy onBuy);

    const StoreBuys::Product& product() const { return _product; }
    bool opened() const { return _opened; }
    ProportionTextField* priceField() const { return _priceTF; }

    const char* typeName() const override { return "BuyBoosterButton"; }

  protected:
    void onCallback() override;
    void onDispose() override;

  private:
    StoreBuys::Product _product;
    bool _opened;
    OnBuy _onBuy;
    ProportionTextField* _priceTF = nullptr;
    platform::Image* _coin = nullptr;
};
