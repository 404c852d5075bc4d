#include "UI/window/ShopWindow.h"

#include "managers/Language.h"

std::string ShopWindow::titleText() const {
    return Language::getString("shop_panel_coins");
}
