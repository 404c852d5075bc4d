#pragma once
#include "managers/StoreBuys.h"
#include "platform/display/DisplayObjectContainer.h"

class BuyForCoinsMiddleButton;
class ProportionTextField;
namespace platform {
class Image;
}

// One lives good of the shop: "Nx" and a heart, or "Full" and a bigger heart for a whole refill, and
// its price in coins. With every life there, buying only says so.
class ShopPanelLifeItem : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* BACKGROUND = "shop_panel_coins_item_bg";
    static constexpr const char* HEART = "live_icon";
    static constexpr float REFILL_HEART_SCALE = 0.6f;
    static constexpr float HEART_SCALE = 0.4f;

    explicit ShopPanelLifeItem(StoreBuys::Product product);

    void destroyItem() { dispose(); }

    const StoreBuys::Product& product() const { return _product; }
    ProportionTextField* quantityField() const { return _quantity; }
    platform::Image* heart() const { return _heart; }
    BuyForCoinsMiddleButton* buyButton() const { return _buy; }

    const char* typeName() const override { return "ShopPanelLifeItem"; }

  protected:
    void onDispose() override;

  private:
    void onBuy();

    StoreBuys::Product _product;
    ProportionTextField* _quantity = nullptr;
    platform::Image* _heart = nullptr;
    BuyForCoinsMiddleButton* _buy = nullptr;
};
