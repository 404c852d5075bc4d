/*
 * Builds the shop as three tabs in one window and opens it on the tab the params name. The
 * constructor registers the window as the shared instance and asks for the store's prices. After
 * that init builds the tabs before one is chosen, and disposal withdraws the registration.
 */
#include "UI/window/ShopWindow.h"

#include "AppLog.h"
#include "UI/panels/shoppanels/ShopPanelBoosters.h"
#include "UI/panels/shoppanels/ShopPanelCoins.h"
#include "UI/panels/shoppanels/ShopPanelLifes.h"
#include "managers/Language.h"
#include "net/inAppPurchase/MobilePurchase.h"

namespace {
constexpr int TITLE_Y = 62;
constexpr int TITLE_WIDTH = 560;
constexpr int TITLE_HEIGHT = 50;
}  // namespace

ShopWindow::ShopWindow() {
    _instance = this;
    MobilePurchase::loadShop({});
}

std::vector<TabDescriptor> ShopWindow::tabsConfig() const {
    return {{TAB_COINS, Language::getString("tab_coins"), TabButton::SKIN_SHOP_TAB,
             TabDescriptor::panel<ShopPanelCoins>()},
            {TAB_BOOSTERS, Language::getString("tab_boosters"), TabButton::SKIN_SHOP_TAB,
             TabDescriptor::panel<ShopPanelBoosters>()},
            {TAB_LIFES, Language::getString("tab_lifes"), TabButton::SKIN_SHOP_TAB,
             TabDescriptor::panel<ShopPanelLifes>()}};
}

void ShopWindow::createContent() {
    addTabTitle("shop_title", TITLE_Y, TITLE_WIDTH, TITLE_HEIGHT);
    for (const auto& [name, t] : _tabs)
        if (auto* panel = dynamic_cast<BaseWindowTab*>(t.panel)) panel->initPosition(0, PANEL_Y);
}

void ShopWindow::init(WindowParams params) {
    build();
    BaseWindowWithTabs::init(std::move(params));
    // The argument was moved from on the line above, so the tab's name is read from the member.
    gotoTab(_params);
}

void ShopWindow::gotoTab(const WindowParams& params) {
    std::string name = params.value<std::string>("goto", TAB_COINS);
    if (!tab(name)) {
        AppLog::tr("[ShopWindow] gotoTab :: no tab", name, ", the coins tab opens");
        name = TAB_COINS;
    }
    changeTab(tab(name));
}

void ShopWindow::onDispose() {
    // Another shop may have registered itself before this one is disposed; its entry must stay.
    if (_instance == this) _instance = nullptr;
    BaseWindowWithTabs::onDispose();
}
