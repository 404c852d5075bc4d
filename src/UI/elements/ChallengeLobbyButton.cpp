#include "UI/elements/ChallengeLobbyButton.h"

#include "UI/elements/CheckButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/window/ChallengesWindow.h"
#include "UI/window/SocialConnectWindow.h"
#include "helpers/WindowHelper.h"
#include "managers/Challenges.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "net/social/SNConnection.h"
#include "netuser/User.h"

namespace {
constexpr uint32_t TITLE_COLOR = 0xFFFFFF;
constexpr int TITLE_SIZE = 18;
constexpr int TITLE_HEIGHT = 26;

void openChallenges() {
    if (SNConnection::isNO())
        WindowHelper::show<SocialConnectWindow>();
    else
        WindowHelper::show<ChallengesWindow>();
}
}  // namespace

ChallengeLobbyButton::ChallengeLobbyButton(std::function<void()> onClick)
    : LobbyRoundButton(PICTURE, onClick ? std::move(onClick) : openChallenges) {
    const float w = float(_upTexture.width()), h = float(_upTexture.height());
    auto title = std::make_unique<ProportionTextField>(int(w - 8), TITLE_HEIGHT, "", Fonts::CENTURY_BOLD,
                                                       TITLE_SIZE, TITLE_COLOR, true);
    title->setAutoScale(true);
    title->setHAlign(platform::HAlign::Center);
    title->setVAlign(platform::VAlign::Center);
    title->setPosition(4, h * 0.62f);
    _title = addChild(std::move(title));
    relocaleView();
    follow(UserEvent::CHALLENGE_UPDATE, [this] { updateReady(); });
}

void ChallengeLobbyButton::updateReady() {
    setBadge(Challenges::canTry());
}

void ChallengeLobbyButton::relocaleView() {
    if (_title) _title->setText(Language::getString("challenges"));
}

void ChallengeLobbyButton::onDispose() {
    _title = nullptr;
    LobbyRoundButton::onDispose();
}
