#include "UI/panels/LobbyLifePanel.h"

#include <string>

#include "Match3.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/window/ShopWindow.h"
#include "helpers/WindowHelper.h"
#include "managers/Fonts.h"
#include "netuser/User.h"
#include "utils/ConvertHelper.h"
#include "utils/StringHelper.h"

namespace {
constexpr uint32_t COUNT_COLOR = 0xFFFFFF;
constexpr uint32_t GLOW_COLOR = 0x8A1020;
constexpr uint32_t TIME_COLOR = 0xFFE192;
constexpr int COUNT_SIZE = 28;
constexpr int GLOW_SIZE = 32;
constexpr int TIME_SIZE = 24;
// The heart drawn on the tab: its left edge and width, in the tab's pixels.
constexpr float HEART_LEFT = 8;
constexpr float HEART_WIDTH = 50;

std::unique_ptr<ProportionTextField> centredField(float w, float h, int size, uint32_t colour) {
    auto field =
        std::make_unique<ProportionTextField>(int(w), int(h), "", Fonts::CENTURY_BOLD, size, colour, true);
    field->setAutoScale(true);
    field->setHAlign(platform::HAlign::Center);
    field->setVAlign(platform::VAlign::Center);
    return field;
}
}  // namespace

LobbyLifePanel::LobbyLifePanel() {
    auto button = std::make_unique<BaseButton>(
        "",
        [] {
            WindowHelper::show<ShopWindow>({{"goto", ShopWindow::TAB_LIFES}});
        },
        Skin{BG_TEXTURE}, "", CLICK_SOUND);
    button->setName("lives_panel");
    _button = addChild(std::move(button));
    const float w = _button->width(), h = _button->height();

    // The count twice: a larger darker one behind shines round the main one.
    auto glow = centredField(HEART_WIDTH + 6, h, GLOW_SIZE, GLOW_COLOR);
    glow->setPosition(HEART_LEFT - 3, 0);
    _glow = addChild(std::move(glow));
    auto count = centredField(HEART_WIDTH, h - 8, COUNT_SIZE, COUNT_COLOR);
    count->setPosition(HEART_LEFT, 4);
    count->setName("lives_count");
    _count = addChild(std::move(count));

    const float timeLeft = HEART_LEFT + HEART_WIDTH + 6;
    auto time = centredField(w - timeLeft - 10, h - 10, TIME_SIZE, TIME_COLOR);
    time->setPosition(timeLeft, 5);
    time->setName("lives_time");
    _time = addChild(std::move(time));

    _lifesListener =
        User::dispatcher().add(UserEvent::LIFES_UPDATE, guard([this](const UserEvent&) { updateLifes(); }));
    // Followed whether or not a life is being restored now: a restore that starts while the lobby is
    // shown (a sign-in from here brings the account's lives and timer) is shown as it runs.
    _timerUpdate = User::dispatcher().add(
        UserEvent::RECOVERY_TIMER_UPDATE, guard([this](const UserEvent& e) {
            const int left = ConvertHelper::getAsInt(ConvertHelper::find(e.params(), "currentTime"));
            if (_time) _time->setText(StringHelper::convertToHHMMSS(left));
        }));
    _timerComplete = User::dispatcher().add(UserEvent::RECOVERY_TIMER_COMPLETE,
                                            guard([this](const UserEvent&) { updateRecoveryLifeTime(); }));
    updateLifes();
    updateRecoveryLifeTime();
}

void LobbyLifePanel::updateLifes() {
    const std::string text = std::to_string(Match3::user().lifes());
    if (_glow) _glow->setText(text);
    if (_count) _count->setText(text);
    // A change of lives may have begun or ended a restore.
    updateRecoveryLifeTime();
}

void LobbyLifePanel::updateRecoveryLifeTime() {
    // The time left now, not a zero until the record's next tick: the no-lives window and the tab
    // must agree from their first frame.
    if (_time) _time->setText(StringHelper::convertToHHMMSS(Match3::user().recoveryTimeLeft()));
}

void LobbyLifePanel::onDispose() {
    _lifesListener.reset();
    _timerUpdate.reset();
    _timerComplete.reset();
    _button = nullptr;
    _glow = nullptr;
    _count = nullptr;
    _time = nullptr;
    DisplayObjectContainer::onDispose();
}
