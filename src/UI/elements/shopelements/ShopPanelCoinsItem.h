#pragma once
#include "UI/elements/BaseButton.h"
#include "managers/StoreBuys.h"
#include "platform/display/DisplayObjectContainer.h"

class ProportionTextField;
namespace platform {
class Image;
}

// One coin pack of the shop: its coins, a picture that grows with the pack, the bonus coins, the
// store's price and "buy", which has the phone's store sell the pack. The result window reports the
// purchase, even when the shop has closed meanwhile; a purchase the player cancels reports nothing.
class ShopPanelCoinsItem : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* BACKGROUND = "shop_panel_coins_item_bg";
    static constexpr float ICON_SCALE = 0.8f;
    static constexpr int PRICE_WIDTH = 100;
    // A price with its currency needs more room.
    static constexpr int PRICE_WIDTH_WITH_CURRENCY = 150;

    // iconNumber picks the picture "coins_icon_<n>".
    ShopPanelCoinsItem(StoreBuys::CoinPack pack, int iconNumber);

    // The price as the pack now holds it: "<price> <currency>", "USD" when the store told none.
    void updatePrice();
    void destroyItem() { dispose(); }

    const StoreBuys::CoinPack& pack() const { return _pack; }
    int iconNumber() const { return _iconNumber; }
    platform::Image* icon() const { return _icon; }
    ProportionTextField* quantityField() const { return _quantity; }
    // nullptr for a pack without bonus.
    ProportionTextField* bonusField() const { return _bonus; }
    ProportionTextField* priceField() const { return _price; }
    BaseButton* buyButton() const { return _buy; }

    const char* typeName() const override { return "ShopPanelCoinsItem"; }

  protected:
    void onDispose() override;

  private:
    void onBuy();

    StoreBuys::CoinPack _pack;
    int _iconNumber;
    float _rowHeight = 104;
    platform::Image* _icon = nullptr;
    ProportionTextField* _quantity = nullptr;
    ProportionTextField* _bonus = nullptr;
    ProportionTextField* _price = nullptr;
    BaseButton* _buy = nullptr;
};
