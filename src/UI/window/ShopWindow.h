#pragma once
#include <string>
#include <vector>

#include "UI/window/BaseWindowWithTabs.h"

// The shop: coin packs for real money, boosters in packs for coins with the free booster of the day,
// and lives. One tab is shown at a time under the title of its panel; each panel is filled the first
// time its tab is chosen and kept until the window closes.
//
// Params: `goto`, the name of the tab to open on (optional; the coins tab otherwise).
class ShopWindow : public BaseWindowWithTabs {
  public:
    static constexpr const char* TAB_COINS = "tabCoins";
    static constexpr const char* TAB_BOOSTERS = "tabBoosters";
    static constexpr const char* TAB_LIFES = "tabLifes";
    static constexpr const char* BACKGROUND = "win_bg_6";
    // Where the panels stand in the body, under the title.
    static constexpr int PANEL_Y = 125;

    // Asks the store for its prices; a coins tab shown before they come stays covered.
    ShopWindow();

    // The open shop, else nullptr.
    static ShopWindow* instance() { return _instance; }
    static void reset() { _instance = nullptr; }

    void init(WindowParams params) override;
    // Chooses the tab named by the params' `goto`, else the coins tab.
    void gotoTab(const WindowParams& params);

    const char* typeName() const override { return "ShopWindow"; }

  protected:
    std::string bgTextureName() const override { return BACKGROUND; }
    double viewParam() const override { return 0.8; }
    std::vector<TabDescriptor> tabsConfig() const override;
    void createContent() override;
    void onDispose() override;

  private:
    static inline ShopWindow* _instance = nullptr;
};
