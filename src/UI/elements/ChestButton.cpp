#include "UI/elements/ChestButton.h"

#include "Match3.h"
#include "UI/window/ChestWindow.h"
#include "fakeServerPkg/ModelsDB/UserDB.h"
#include "helpers/WindowHelper.h"
#include "net/Connection.h"
#include "netuser/User.h"

ChestButton::ChestButton(std::function<void()> onClick)
    : LobbyRoundButton(
          PICTURE, onClick ? std::move(onClick) : [] { WindowHelper::show<ChestWindow>(); }) {
    follow(UserEvent::BONUS_UPDATE, [this] { updateReady(); });
    checkDay();
    scheduleDayCheck();
}

// One check at a time on the stage's clock, which halts while the application is away: a return on
// a later day is seen at the first check after it, and a lobby taken down leaves nothing behind.
void ChestButton::scheduleDayCheck() {
    _dayCheck = platform::Clocks::global().delayedCall(DAY_CHECK_MS / 1000.0, [this] {
        checkDay();
        scheduleDayCheck();
    });
}

ChestButton::~ChestButton() {
    _dayCheck.cancel();
}

void ChestButton::updateReady() {
    setBadge(Match3::user().bonusReady() != 0);
}

void ChestButton::checkDay() {
    if (Match3::user().bonusReadyDay() != UserDB::today()) Connection::refreshDailyOffers();
}

void ChestButton::onDispose() {
    _dayCheck.cancel();
    LobbyRoundButton::onDispose();
}
