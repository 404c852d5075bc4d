#pragma once
#include <vector>

#include "UI/panels/shoppanels/BaseWindowTab.h"
#include "platform/core/EventDispatcher.h"

class ShopPanelBoosterItem;

// The boosters tab: one row per booster the player counts, in booster order, their counts following
// the player's record. One row, drawn at random each time the shop opens, offers the free booster of
// the day.
class ShopPanelBoosters : public BaseWindowTab {
  public:
    static constexpr int ROW_GAP = 8;

    using BaseWindowTab::BaseWindowTab;

    std::string getTitle() const override;
    void initTab() override;

    const std::vector<ShopPanelBoosterItem*>& items() const { return _items; }

    const char* typeName() const override { return "ShopPanelBoosters"; }

  protected:
    void onDispose() override;

  private:
    std::vector<ShopPanelBoosterItem*> _items;
    platform::Subscription _boostersUpdate;
};
