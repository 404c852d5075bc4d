#pragma once
#include <vector>

#include "UI/panels/shoppanels/BaseWindowTab.h"
#include "platform/core/EventDispatcher.h"

class BlockCoinsScreen;
class ShopPanelCoinsItem;

// The coins tab: one row per coin pack, the largest on top. Until the phone's store has told its
// prices a cover over the rows says "loading" and takes every touch.
class ShopPanelCoins : public BaseWindowTab {
  public:
    static constexpr int ROW_GAP = 10;

    using BaseWindowTab::BaseWindowTab;

    std::string getTitle() const override;
    void initTab() override;

    const std::vector<ShopPanelCoinsItem*>& items() const { return _items; }
    // nullptr once the prices are there.
    BlockCoinsScreen* cover() const { return _cover; }

    const char* typeName() const override { return "ShopPanelCoins"; }

  protected:
    void onDispose() override;

  private:
    void onShopLoaded();

    std::vector<ShopPanelCoinsItem*> _items;
    BlockCoinsScreen* _cover = nullptr;
    platform::Subscription _shopLoaded;
};
