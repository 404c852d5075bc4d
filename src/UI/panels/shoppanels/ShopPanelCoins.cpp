/*
 * Stacks a row per coin pack and, while the store's products are not loaded, lays a cover over
 * them. The SHOP_LOADED event then removes the cover and has the rows draw their prices; if the
 * products are already there, neither cover nor subscription is made.
 */
#include "UI/panels/shoppanels/ShopPanelCoins.h"

#include "UI/elements/shopelements/ShopPanelCoinsItem.h"
#include "UI/loaders/BlockCoinsScreen.h"
#include "managers/Language.h"
#include "managers/StoreBuys.h"
#include "net/inAppPurchase/MobilePurchase.h"
#include "netuser/User.h"

std::string ShopPanelCoins::getTitle() const {
    return Language::getString("shop_panel_coins");
}

void ShopPanelCoins::initTab() {
    if (_inited) return;
    _inited = true;
    const auto& packs = StoreBuys::storeCoins();
    const int n = int(packs.size());
    float y = 0;
    for (int i = 0; i < n; ++i) {
        // The second argument counts down: with 4 packs the rows get 4, 3, 2 and 1.
        auto item = std::make_unique<ShopPanelCoinsItem>(packs[size_t(i)], n - i);
        item->setPosition(float(itemsDist), y);
        y += item->height() + ROW_GAP;
        _items.push_back(addChild(std::move(item)));
    }
    if (MobilePurchase::productsLoaded()) return;
    // The gap after the last row is not covered: two rows 100 high leave y at 220 and the cover is
    // 210 high. Without packs the height is held at 1 rather than going negative.
    auto cover = std::make_unique<BlockCoinsScreen>(ROW_WIDTH, std::max(1, int(y) - ROW_GAP));
    cover->setName("shop_coins_cover");
    cover->setPosition(float(itemsDist), 0);
    _cover = addChild(std::move(cover));
    _shopLoaded =
        User::dispatcher().add(UserEvent::SHOP_LOADED, [this](const UserEvent&) { onShopLoaded(); });
}

void ShopPanelCoins::onShopLoaded() {
    _shopLoaded.reset();
    if (_cover) _cover->destroyAnimation();
    // Null is how cover() tells that the prices are there.
    _cover = nullptr;
    for (ShopPanelCoinsItem* item : _items) item->updatePrice();
}

void ShopPanelCoins::onDispose() {
    _shopLoaded.reset();
    _items.clear();
    _cover = nullptr;
    BaseWindowTab::onDispose();
}
