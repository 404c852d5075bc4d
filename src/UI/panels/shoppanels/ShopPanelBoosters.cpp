/*
 * Stacks one row per booster of the player and gives one of them the free button. The rows belong
 * to the display tree; _items only points at them, so that a boosters update can refresh each row
 * in place.
 */
#include "UI/panels/shoppanels/ShopPanelBoosters.h"

#include "Match3.h"
#include "UI/elements/shopelements/ShopPanelBoosterItem.h"
#include "managers/Language.h"
#include "netuser/User.h"
#include "platform/core/Random.h"

namespace {
constexpr int FREE_ROWS = 3;
}  // namespace

std::string ShopPanelBoosters::getTitle() const {
    return Language::getString("shop_panel_boosters");
}

void ShopPanelBoosters::initTab() {
    if (_inited) return;
    _inited = true;
    const int freeRow = platform::Random::nextInt(FREE_ROWS);
    float y = 0;
    int row = 0;
    for (const auto& [boosterId, count] : Match3::user().boosters()) {
        auto item = std::make_unique<ShopPanelBoosterItem>(boosterId);
        item->setPosition(float(itemsDist), y);
        // Rows count from 0, so a draw of 1 marks the second row. If the draw lies past the last
        // row, no row gets the button.
        if (row++ == freeRow) item->addBtnFree();
        y += item->height() + ROW_GAP;
        _items.push_back(addChild(std::move(item)));
    }
    _boostersUpdate = User::dispatcher().add(UserEvent::BOOSTERS_UPDATE, [this](const UserEvent&) {
        for (ShopPanelBoosterItem* item : _items) item->updateBooster();
    });
}

void ShopPanelBoosters::onDispose() {
    // Dropped first, so no update can reach the rows while they go.
    _boostersUpdate.reset();
    _items.clear();
    BaseWindowTab::onDispose();
}
