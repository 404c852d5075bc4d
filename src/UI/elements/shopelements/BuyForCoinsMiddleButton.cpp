/*
 * Builds the whole face once, in the constructor. The coin goes in first, because its width and
 * the measured width of the price decide where everything stands; the price then takes the room
 * right of the coin and the label the room left of it. Clicks are left to BaseButton, which gets
 * the callback. The display list owns the children, and the pointers kept here only refer to them.
 */
#include "UI/elements/shopelements/BuyForCoinsMiddleButton.h"

#include <algorithm>

#include "UI/elements/ProportionTextField.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "platform/display/Image.h"

namespace {
constexpr int SIDE_MARGIN = 12;
constexpr int GAP = 4;
// Where the coin's centre sits across the face when there is a label: the label takes the wider left.
constexpr float COIN_CENTRE_SHARE = 0.56f;
constexpr float COIN_SCALE = 0.5f;
}  // namespace

BuyForCoinsMiddleButton::BuyForCoinsMiddleButton(int price, const std::string& label,
                                                 std::function<void()> callback)
    : BaseButton("", std::move(callback), SKIN_GREEN_MIDDLE, "", CLICK_SOUND), _price(price) {
    const float w = _upTexture.width(), h = _upTexture.height();
    float coinW = 0, coinH = 0;
    // Without the texture the coin's size stays 0 and _coin null; the price and label are still
    // laid out.
    if (auto coin = Atlases::getImageFromTexture(COIN_TEXTURE)) {
        coin->setScale(COIN_SCALE);
        coin->setTouchable(false);
        coinW = coin->width(), coinH = coin->height();
        _coin = addChild(std::move(coin));
    }
    const int textH = int(h) - 10;
    // Half the face is a provisional width, enough to measure the text; setBoxSize() below gives
    // the final one.
    auto priceTF = std::make_unique<ProportionTextField>(int(w) / 2, textH, std::to_string(price),
                                                         Fonts::CENTURY_BOLD, FONT_SIZE, LABEL_COLOR, true);
    priceTF->setHAlign(platform::HAlign::Left);
    priceTF->setVAlign(platform::VAlign::Center);
    const float priceW = priceTF->textBounds().width;

    // Without a label the coin and the price stand together in the middle.
    const float coinX = label.empty() ? std::max(float(SIDE_MARGIN), (w - coinW - GAP - priceW) / 2)
                                      : w * COIN_CENTRE_SHARE - coinW / 2;
    if (_coin) _coin->setPosition(coinX, (h - coinH) / 2 - 1);
    // On a face 200 wide with a coin of 30 and a price of 50 and no label, the coin starts at (200
    // - 30 - 4 - 50) / 2 = 58, the price at 92, and its box is 200 - 12 - 92 = 96 wide.
    const float priceX = coinX + coinW + GAP;
    priceTF->setBoxSize(std::max(1.f, w - SIDE_MARGIN - priceX), float(textH));
    priceTF->setAutoScale(true);
    priceTF->setPosition(priceX, 4);
    _priceTF = addChild(std::move(priceTF));

    if (!label.empty()) {
        // The label ends GAP short of the coin; with the same face and coin, the coin starts at
        // 112 - 15 = 97 and the label gets 81. The floor of 1 keeps the box width positive on a
        // narrow face.
        const int labelW = std::max(1, int(coinX) - GAP - SIDE_MARGIN);
        auto labelTF = std::make_unique<ProportionTextField>(labelW, textH, label, Fonts::CENTURY_BOLD,
                                                             FONT_SIZE, LABEL_COLOR);
        labelTF->setHAlign(platform::HAlign::Right);
        labelTF->setVAlign(platform::VAlign::Center);
        // One line that shrinks: a longer label ("Открыть за") must not break beside the coin.
        labelTF->setWordWrap(false);
        labelTF->setAutoScale(true);
        labelTF->setPosition(SIDE_MARGIN, 4);
        _labelTF = addChild(std::move(labelTF));
    }
}

void BuyForCoinsMiddleButton::onDispose() {
    _labelTF = _priceTF = nullptr;
    _coin = nullptr;
    BaseButton::onDispose();
}
