#include "UI/elements/ChestButton.h"

#include "Match3.h"
#include "UI/window/ChestWindow.h"
#include "helpers/WindowHelper.h"
#include "netuser/User.h"

ChestButton::ChestButton(std::function<void()> onClick)
    : LobbyRoundButton(
          PICTURE, onClick ? std::move(onClick) : [] { WindowHelper::show<ChestWindow>(); }) {
    follow(UserEvent::BONUS_UPDATE, [this] { updateReady(); });
}

void ChestButton::updateReady() {
    setBadge(Match3::user().bonusReady() != 0);
}
