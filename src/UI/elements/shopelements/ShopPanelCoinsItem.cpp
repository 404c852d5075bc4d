/*
 * Lays out one coin pack from left to right and keeps its price in step with the catalogue. The
 * row holds its own copy of the pack; updatePrice() replaces it with the catalogue's entry of the
 * same id and rewrites the price text. It can be called again whenever prices arrive, and the
 * constructor makes the first call. A click on "buy" passes the current copy to Connection, whose
 * callbacks open the result window without touching the row.
 */
#include "UI/elements/shopelements/ShopPanelCoinsItem.h"

#include <algorithm>

#include "UI/elements/ProportionTextField.h"
#include "UI/panels/shoppanels/BaseWindowTab.h"
#include "UI/window/PurchaseResultWindow.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "net/Connection.h"
#include "platform/display/Image.h"

namespace {
constexpr int QUANTITY_X = 10, QUANTITY_WIDTH = 150, QUANTITY_SIZE = 34;
constexpr int ICON_CENTRE_X = 215;
constexpr int BONUS_X = 270, BONUS_WIDTH = 130, BONUS_SIZE = 20;
constexpr int PRICE_X = 400, PRICE_SIZE = 20;
constexpr int BUY_RIGHT = 20;
constexpr uint32_t QUANTITY_COLOR = 0x7A3A08;
constexpr uint32_t BONUS_COLOR = 0x2E8B1E;
constexpr uint32_t PRICE_COLOR = 0x5A2A06;
}  // namespace

// The pack is moved into the member, so everything below reads _pack and not the emptied
// parameter.
ShopPanelCoinsItem::ShopPanelCoinsItem(StoreBuys::CoinPack pack, int iconNumber)
    : _pack(std::move(pack)), _iconNumber(iconNumber) {
    setName("shop_coins_item_" + std::to_string(_pack.id));
    _rowHeight = BaseWindowTab::addRowBackground(*this, BACKGROUND, _rowHeight);
    const float rowH = _rowHeight;

    auto quantity =
        std::make_unique<ProportionTextField>(QUANTITY_WIDTH, int(rowH), std::to_string(_pack.quantity),
                                              Fonts::BOOKMAN_FONT, QUANTITY_SIZE, QUANTITY_COLOR, true);
    quantity->setHAlign(platform::HAlign::Right);
    quantity->setVAlign(platform::VAlign::Center);
    quantity->setAutoScale(true);
    quantity->setPosition(QUANTITY_X, 0);
    _quantity = addChild(std::move(quantity));

    if (auto icon = Atlases::getImageFromTexture("coins_icon_" + std::to_string(_iconNumber))) {
        // The scale is set before the position, because width() and height() are then used to
        // centre the picture: at 60 wide it starts at 215 - 30 = 185.
        icon->setScale(ICON_SCALE);
        icon->setTouchable(false);
        icon->setPosition(float(ICON_CENTRE_X) - icon->width() / 2, (rowH - icon->height()) / 2);
        _icon = addChild(std::move(icon));
    }

    // Without a bonus no field is made and _bonus stays null, while the price keeps its column.
    if (_pack.bonus > 0) {
        auto bonus = std::make_unique<ProportionTextField>(
            BONUS_WIDTH, int(rowH), "+" + std::to_string(_pack.bonus) + " " + Language::getString("bonus"),
            Fonts::CENTURY_BOLD, BONUS_SIZE, BONUS_COLOR, true);
        bonus->setVAlign(platform::VAlign::Center);
        bonus->setAutoScale(true);
        bonus->setPosition(BONUS_X, 0);
        _bonus = addChild(std::move(bonus));
    }

    auto buy = std::make_unique<BaseButton>(
        Language::getString("buy"), [this] { onBuy(); }, BaseButton::SKIN_GREEN_SMALL, "", "ClickPopUpKupit");
    buy->setName("shop_coins_buy_" + std::to_string(_pack.id));
    // The button is placed by its right edge, so a wider one grows to the left, towards the price.
    buy->setPosition(float(BaseWindowTab::ROW_WIDTH - BUY_RIGHT) - buy->width(), (rowH - buy->height()) / 2);
    _buy = addChild(std::move(buy));
    updatePrice();
}

// The first call creates the price field and later ones reuse it. A pack missing from the
// catalogue keeps the data it has. The whole pack is replaced, so a later purchase sends the
// refreshed copy too, but only the price text is redrawn here.
void ShopPanelCoinsItem::updatePrice() {
    // The catalogue holds the prices; the row's copy of the pack was taken before they came.
    for (const StoreBuys::CoinPack& p : StoreBuys::storeCoins())
        if (p.id == _pack.id) _pack = p;
    // The store's price text keeps the blank that stood before its currency; one blank is enough.
    std::string text = _pack.price;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // "4.99 " with the currency "EUR" becomes "4.99 EUR", and with no currency "4.99 USD". A price
    // that is empty or only blanks stays empty, so no currency stands there alone.
    if (!text.empty()) text += " " + (_pack.currency.empty() ? std::string("USD") : _pack.currency);
    const int width = text.empty() ? PRICE_WIDTH : PRICE_WIDTH_WITH_CURRENCY;
    if (!_price) {
        auto price = std::make_unique<ProportionTextField>(width, int(_rowHeight), "", Fonts::CENTURY_BOLD,
                                                           PRICE_SIZE, PRICE_COLOR, true);
        price->setVAlign(platform::VAlign::Center);
        price->setAutoScale(true);
        price->setPosition(PRICE_X, 0);
        _price = addChild(std::move(price));
    }
    // The size is set on every call, since a field made while the price was unknown is 100 wide
    // and needs 150 once a currency follows.
    _price->setBoxSize(float(width), _rowHeight);
    _price->setText(std::move(text));
}

// The first callback opens the result window for a success, the second for a failure. Neither
// captures anything.
void ShopPanelCoinsItem::onBuy() {
    // The answer may come after the shop has closed: it needs nothing of the row.
    Connection::buyProduct(
        _pack, [](const StoreBuys::CoinPack&) { PurchaseResultWindow::show(true); },
        [] { PurchaseResultWindow::show(false); });
}

// updatePrice() takes a null _price as its first call and would add a new field, so it must not be
// called once the row is disposed.
void ShopPanelCoinsItem::onDispose() {
    _icon = nullptr;
    _quantity = _bonus = _price = nullptr;
    _buy = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
