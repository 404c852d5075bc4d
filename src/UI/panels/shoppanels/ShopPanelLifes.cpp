/*
 * Lays out the lives tab from top to bottom: a row per lives product, the invitation text, then
 * the invite button. A running y carries each part's end to the next, so a change in the number or
 * height of the rows moves all that follows. The button opens the friends' request window, or the
 * connect window when there is no social network.
 */
#include "UI/panels/shoppanels/ShopPanelLifes.h"

#include "UI/elements/BaseButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/shopelements/ShopPanelLifeItem.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "UI/window/SocialConnectWindow.h"
#include "helpers/WindowHelper.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "managers/StoreBuys.h"
#include "net/social/SNConnection.h"

namespace {
constexpr int ROW_GAP = 10;
constexpr int TEXT_GAP = 16, TEXT_WIDTH = 620, TEXT_HEIGHT = 150, TEXT_SIZE = 20;
constexpr int BUTTON_GAP = 16;
constexpr uint32_t TEXT_COLOR = 0x7A3A08;
}  // namespace

std::string ShopPanelLifes::getTitle() const {
    return Language::getString("shop_panel_lifes");
}

void ShopPanelLifes::initTab() {
    if (isInited()) return;
    float y = 0;
    for (const StoreBuys::Product& p : StoreBuys::getStoreTypes(StoreBuys::TYPE_LIFES)) {
        auto item = std::make_unique<ShopPanelLifeItem>(p);
        item->setPosition(float(itemsDist), y);
        y += item->height() + ROW_GAP;
        _items.push_back(addChild(std::move(item)));
    }
    // Swaps the gap left by the last row for the text's own: two rows 90 high leave y at 200, and
    // 206 is 16 below the last row's end at 190.
    y += TEXT_GAP - ROW_GAP;
    auto text = std::make_unique<ProportionTextField>(TEXT_WIDTH, TEXT_HEIGHT,
                                                      Language::getString("shop_panel_invite_txt"),
                                                      Fonts::CENTURY_BOLD, TEXT_SIZE, TEXT_COLOR, true);
    text->setWordWrap(true);
    text->setAutoScale(true);
    text->setVAlign(platform::VAlign::Center);
    // Centred on the rows: 20 + (680 - 620) / 2 = 50.
    text->setPosition(float(itemsDist + (ROW_WIDTH - TEXT_WIDTH) / 2), y);
    addChild(std::move(text));
    // Counts the text box's full height, so the button stays put however short the translation is.
    y += TEXT_HEIGHT + BUTTON_GAP;
    auto invite = std::make_unique<BaseButton>(
        Language::getString("invite_friends"),
        [] {
            // Asked at each click, not when the tab is built, so a connection made since then
            // counts.
            if (SNConnection::isNO())
                WindowHelper::show<SocialConnectWindow>();
            else
                SendRequestFriendsWindow::show();
        },
        BaseButton::SKIN_GREEN_LONG);
    invite->setName("shop_lives_invite");
    // Uses the button's real width, which is known only once it is built: 280 wide gives 20 + 200
    // = 220.
    invite->setPosition(float(itemsDist) + (float(ROW_WIDTH) - invite->width()) / 2, y);
    _invite = addChild(std::move(invite));
}

void ShopPanelLifes::onDispose() {
    // These pointers do not own the children, so they are dropped before the base's disposal.
    _items.clear();
    _invite = nullptr;
    BaseWindowTab::onDispose();
}
