/*
 * Lays out a buy button with the price and a coin picture on its face, and hands the product to
 * the callback when clicked. A locked booster gets the same layout in another text colour, but is
 * disabled and takes no touches.
 */
#include "UI/elements/shopelements/BuyBoosterButton.h"

#include <algorithm>

#include "UI/elements/ProportionTextField.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "platform/display/Image.h"

namespace {
constexpr int FONT_SIZE = 24;
constexpr int GAP = 7;
constexpr float COIN_SCALE = 0.6f;
}  // namespace

BuyBoosterButton::BuyBoosterButton(StoreBuys::Product product, bool opened, OnBuy onBuy)
    : BaseButton("", {}, SKIN_GREEN_SMALL, "", "ClickPopUpKupit"),
      _product(std::move(product)),
      _opened(opened),
      _onBuy(std::move(onBuy)) {
    setName("shop_booster_buy_" + std::to_string(_product.id));
    const float w = _upTexture.width(), h = _upTexture.height();
    // Made as wide as the face first, so that the text can be measured; the box is cut down to the
    // text further on.
    auto price = std::make_unique<ProportionTextField>(int(w), int(h) - 6, std::to_string(_product.coins),
                                                       Fonts::CENTURY_BOLD, FONT_SIZE,
                                                       opened ? LABEL_COLOR : LOCKED_LABEL_COLOR, true);
    price->setHAlign(platform::HAlign::Left);
    price->setVAlign(platform::VAlign::Center);
    const float priceW = price->textBounds().width;
    float coinW = 0;
    if (auto coin = Atlases::getImageFromTexture(COIN_TEXTURE)) {
        coin->setScale(COIN_SCALE);
        coin->setTouchable(false);
        coinW = coin->width();
        _coin = addChild(std::move(coin));
    }
    // The price and the coin stand together in the middle of the face.
    const float left = std::max(4.f, (w - priceW - GAP - coinW) / 2);
    // With w = 120, a price 40 wide and a coin of 20, left is (120 - 40 - 7 - 20) / 2 = 26.5 and
    // the coin starts at 73.5.
    price->setBoxSize(std::max(1.f, priceW + 2), h - 6);
    price->setPosition(left, 2);
    if (_coin) _coin->setPosition(left + priceW + GAP, (h - _coin->height()) / 2);
    _priceTF = addChild(std::move(price));
    // Scaled last, since the layout above is in the texture's unscaled units.
    setScale(SCALE);
    if (!_opened) {
        setButtonState(State::Disabled);
        setTouchable(false);
    }
}

void BuyBoosterButton::onCallback() {
    if (!_opened || !_onBuy) return;
    const OnBuy onBuy = _onBuy;  // the purchase may end the row that holds this button
    onBuy(_product);
}

void BuyBoosterButton::onDispose() {
    _priceTF = nullptr;
    _coin = nullptr;
    _onBuy = {};
    BaseButton::onDispose();
}
