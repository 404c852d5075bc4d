/*
 * Lays a coin and a count over a button that opens the shop. The count is read from the user's
 * record once at build and again on each COINS_UPDATE event. Disposal ends the subscription before
 * the field it writes to goes.
 */
#include "UI/panels/LobbyMoneyPanel.h"

#include <string>

#include "Match3.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/window/ShopWindow.h"
#include "helpers/WindowHelper.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "netuser/User.h"
#include "platform/display/Image.h"

namespace {
constexpr int FONT_SIZE = 26;
constexpr uint32_t TEXT_COLOR = 0xFFE192;
constexpr float COIN_SIZE = 44;
}  // namespace

LobbyMoneyPanel::LobbyMoneyPanel() {
    auto button = std::make_unique<BaseButton>(
        "", [] { WindowHelper::show<ShopWindow>(); }, Skin{BG_TEXTURE}, "", CLICK_SOUND);
    button->setName("coins_panel");
    _button = addChild(std::move(button));
    const float w = _button->width(), h = _button->height();
    if (auto coin = Atlases::getImageFromTexture(COIN_TEXTURE)) {
        // The coin lies over the button and would otherwise take its taps.
        coin->setTouchable(false);
        // A picture 88 wide gets a scale of 0.5. The floor of 1 keeps an empty picture from
        // dividing by zero.
        coin->setScale(COIN_SIZE / std::max(1.f, coin->width()));
        coin->setPosition(12, (h - coin->height()) / 2);
        addChild(std::move(coin));
    }
    auto field = std::make_unique<ProportionTextField>(int(w - COIN_SIZE - 30), int(h - 10), "",
                                                       Fonts::CENTURY_BOLD, FONT_SIZE, TEXT_COLOR, true);
    field->setAutoScale(true);
    field->setHAlign(platform::HAlign::Center);
    field->setVAlign(platform::VAlign::Center);
    field->setPosition(COIN_SIZE + 20, 5);
    field->setName("coins_count");
    _coins = addChild(std::move(field));
    _coinsListener =
        User::dispatcher().add(UserEvent::COINS_UPDATE, guard([this](const UserEvent&) { onCoinsUpdate(); }));
    onCoinsUpdate();
    // Taken before the constructor returns, so no host has scaled the panel yet.
    _originWidth = width();
    _instance = this;
}

void LobbyMoneyPanel::onCoinsUpdate() {
    if (_coins) _coins->setText(std::to_string(Match3::user().coins()));
}

void LobbyMoneyPanel::onDispose() {
    _coinsListener.reset();
    // A newer panel may already be the instance; the end of this older one must not clear it.
    if (_instance == this) _instance = nullptr;
    _button = nullptr;
    _coins = nullptr;
    DisplayObjectContainer::onDispose();
}
