/*
 * Shows thanks, a coin amount and one button, and makes closing wait for a server call. A first
 * close request, from whichever button, arrives in handleClose, which sends the claim and slides
 * the window out only when the call has succeeded or failed. A success also runs claimAnswered,
 * which decides whether the device remembers the reward as given.
 */
#include "UI/window/AwardForConnectWindow.h"

#include "AppLog.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "fakeServerPkg/FakeServer.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "net/Connection.h"
#include "net/LocalConnection.h"
#include "net/ServerCommands.h"
#include "platform/display/Image.h"

namespace {
constexpr uint32_t TEXT_COLOR = 0x6E3D15;
constexpr int TITLE_Y = 30;
// Narrow enough to keep clear of the close button.
constexpr int TITLE_WIDTH = 290;
constexpr int TITLE_HEIGHT = 80;
constexpr int COINS_Y = 112;
constexpr int COINS_WIDTH = 90;
constexpr int COINS_HEIGHT = 60;
constexpr float COINS_GAP = 10;
constexpr int BUTTON_Y = 210;
}  // namespace

void AwardForConnectWindow::createContent() {
    auto title = std::make_unique<WndSimpleTitle>(TITLE_WIDTH, TITLE_HEIGHT,
                                                  Language::getString("award_sn_descr"), 30);
    title->setWordWrap(true);
    _title = addWndChildCenter(std::move(title), TITLE_Y);

    // The icon and the number side by side, centred as one.
    auto row = std::make_unique<platform::DisplayObjectContainer>();
    // Without the icon x stays 0, so the number alone makes up the row and is still centred.
    float x = 0;
    if (auto icon = Atlases::getImageFromTexture("coins_icon_2")) {
        _icon = row->addChild(std::move(icon));
        x = _icon->width() + COINS_GAP;
    } else {
        AppLog::tr("[AwardForConnectWindow] no coin picture coins_icon_2");
    }
    auto coins = std::make_unique<ProportionTextField>(COINS_WIDTH, COINS_HEIGHT, std::to_string(COINS),
                                                       Fonts::CENTURY_BOLD, 44, TEXT_COLOR, true);
    coins->setHAlign(platform::HAlign::Left);
    coins->setVAlign(platform::VAlign::Center);
    coins->setX(x);
    // Lines up the middles of icon and text box: an icon 80 high puts the 60 high box at y 10, and
    // one lower than 60 gives a negative y.
    if (_icon) coins->setY((_icon->height() - float(COINS_HEIGHT)) / 2);
    _coins = row->addChild(std::move(coins));
    addWndChildCenter(std::move(row), COINS_Y);

    // onClose lets only the first request through, so a double tap cannot send a second claim.
    auto good = std::make_unique<BaseButton>(Language::getString("good"), [this] { onClose(); });
    good->setName("good");
    _good = addWndChildCenter(std::move(good), BUTTON_Y);
}

void AwardForConnectWindow::handleClose() {
    // The window slides out on the answer; the reward is settled by it whether or not the window
    // is still there to see it.
    const auto slideOut = [weak = lifeWatch(), this] {
        // The answer may arrive after the window is gone, so the watch is tested before any member
        // is touched. The base version is named explicitly, because a virtual call would send the
        // claim again.
        if (!weak.expired()) BaseWindow::handleClose();
    };
    ServerCommands::call(
        Connection::CMD_SAVE, {{"coins_20", 1}},
        [slideOut](const nlohmann::json&) {
            claimAnswered();
            slideOut();
        },
        slideOut);
}

void AwardForConnectWindow::claimAnswered() {
    // Asked when the answer arrives, not when the claim was sent.
    if (!FakeServer::isOnline()) {
        AppLog::tr("[AwardForConnectWindow] the reward was answered on the device; it is offered again");
        return;
    }
    LocalConnection::saveData(LocalConnection::IS_FIRST_CONNECTED, true);
}

void AwardForConnectWindow::onDispose() {
    _title = nullptr;
    _icon = nullptr;
    _coins = nullptr;
    _good = nullptr;
    BaseWindow::onDispose();
}
