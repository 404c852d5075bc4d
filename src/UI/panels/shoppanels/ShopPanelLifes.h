#pragma once
#include <vector>

#include "UI/panels/shoppanels/BaseWindowTab.h"

class BaseButton;
class ShopPanelLifeItem;

// The lives tab: one row per lives good, then an invitation to bring friends, who can send lives.
class ShopPanelLifes : public BaseWindowTab {
  public:
    using BaseWindowTab::BaseWindowTab;

    std::string getTitle() const override;
    void initTab() override;
    bool isInited() const override { return _invite != nullptr; }

    const std::vector<ShopPanelLifeItem*>& items() const { return _items; }
    BaseButton* inviteButton() const { return _invite; }

    const char* typeName() const override { return "ShopPanelLifes"; }

  protected:
    void onDispose() override;

  private:
    std::vector<ShopPanelLifeItem*> _items;
    BaseButton* _invite = nullptr;
};
