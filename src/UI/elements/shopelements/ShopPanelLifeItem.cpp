/*
 * Shows one lives product and starts its purchase for coins. The constructor compares the quantity
 * with the player's maximum to choose between the look of a refill and that of a plain number,
 * then adds the price button. A click comes back to onBuy(), which checks the player's lives at
 * that moment and either shows a message or passes the product on to PurchaseResultWindow.
 */
#include "UI/elements/shopelements/ShopPanelLifeItem.h"

#include "Match3.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/shopelements/BuyForCoinsMiddleButton.h"
#include "UI/panels/shoppanels/BaseWindowTab.h"
#include "UI/window/MessageWindow.h"
#include "UI/window/PurchaseResultWindow.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "netuser/User.h"
#include "platform/display/Image.h"

namespace {
constexpr float ROW_HEIGHT = 104;
constexpr int QUANTITY_X = 30, QUANTITY_WIDTH = 150, QUANTITY_SIZE = 30;
constexpr int HEART_X = 190;
constexpr int BUY_RIGHT = 30;
constexpr uint32_t QUANTITY_COLOR = 0x7A3A08;
}  // namespace

ShopPanelLifeItem::ShopPanelLifeItem(StoreBuys::Product product) : _product(std::move(product)) {
    setName("shop_lives_item_" + std::to_string(_product.id));
    const float rowH = BaseWindowTab::addRowBackground(*this, BACKGROUND, ROW_HEIGHT);
    // A product counts as a refill only when its quantity equals the maximum. With a maximum of 5,
    // a product of 5 gets the refill text and the heart at 0.6, and one of 3 gets "3x" and the
    // heart at 0.4. This is settled once, when the row is built.
    const bool refill = _product.quantity == Match3::user().maxLifes();
    auto quantity = std::make_unique<ProportionTextField>(
        QUANTITY_WIDTH, int(rowH),
        refill ? Language::getString("refill") : std::to_string(_product.quantity) + "x", Fonts::BOOKMAN_FONT,
        QUANTITY_SIZE, QUANTITY_COLOR, true);
    quantity->setHAlign(platform::HAlign::Right);
    quantity->setVAlign(platform::VAlign::Center);
    quantity->setAutoScale(true);
    quantity->setPosition(QUANTITY_X, 0);
    _quantity = addChild(std::move(quantity));
    if (auto heart = Atlases::getImageFromTexture(HEART)) {
        heart->setScale(refill ? REFILL_HEART_SCALE : HEART_SCALE);
        heart->setTouchable(false);
        // The height is read after scaling, so both heart sizes are centred in the row.
        heart->setPosition(HEART_X, (rowH - heart->height()) / 2);
        _heart = addChild(std::move(heart));
    }
    auto buy = std::make_unique<BuyForCoinsMiddleButton>(_product.coins, Language::getString("buy_for"),
                                                         [this] { onBuy(); });
    buy->setName("shop_lives_buy_" + std::to_string(_product.id));
    buy->setPosition(float(BaseWindowTab::ROW_WIDTH - BUY_RIGHT) - buy->width(), (rowH - buy->height()) / 2);
    _buy = addChild(std::move(buy));
}

void ShopPanelLifeItem::onBuy() {
    const User& user = Match3::user();
    // Checked at the click and not when the row is built, because lives change while the shop is
    // open. The >= also covers a player who holds more than the maximum.
    if (user.lifes() >= user.maxLifes()) {
        MessageWindow::show(Language::getString("max_lifes"));
        return;
    }
    PurchaseResultWindow::buyForCoins(_product);
}

// The container owns the children; the pointers are cleared before it disposes of them.
void ShopPanelLifeItem::onDispose() {
    _quantity = nullptr;
    _heart = nullptr;
    _buy = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
