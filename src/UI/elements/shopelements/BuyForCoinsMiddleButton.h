#pragma once
#include <functional>
#include <string>

#include "UI/elements/BaseButton.h"

namespace platform {
class Image;
}
class ProportionTextField;

// The one button that offers a good for coins: from left to right its label, a coin and the price.
// What a click buys is the owner's business; the callback runs without arguments.
class BuyForCoinsMiddleButton : public BaseButton {
  public:
    static constexpr const char* COIN_TEXTURE = "coins_icon_1";
    static constexpr const char* CLICK_SOUND = "ClickPopUpKupit";
    static constexpr int FONT_SIZE = 22;

    // label: the text shown (as a rule that of "buy_for", "open_for" or "refresh"); empty shows none.
    explicit BuyForCoinsMiddleButton(int price, const std::string& label = "",
                                     std::function<void()> callback = {});

    int price() const { return _price; }
    ProportionTextField* priceField() const { return _priceTF; }
    ProportionTextField* textField() const { return _labelTF; }
    platform::Image* coin() const { return _coin; }

    const char* typeName() const override { return "BuyForCoinsMiddleButton"; }

  protected:
    void onDispose() override;

  private:
    int _price;
    ProportionTextField* _labelTF = nullptr;
    ProportionTextField* _priceTF = nullptr;
    platform::Image* _coin = nullptr;
};
