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
constexpr uint32_t TITLE_GLOW = 0x10244A;
constexpr int TITLE_SIZE = 18;
constexpr int TITLE_HEIGHT = 22;
// The label's share of the plate's width: what the gold ring leaves just above the badge.
constexpr float TITLE_SHARE = 0.7f;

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
    const int titleWidth = int(w * TITLE_SHARE);
    auto title = std::make_unique<ProportionTextField>(titleWidth, TITLE_HEIGHT, "", Fonts::CENTURY_BOLD,
                                                       TITLE_SIZE, TITLE_COLOR, true);
    title->setAutoScale(true);
    title->setHAlign(platform::HAlign::Center);
    title->setVAlign(platform::VAlign::Center);
    // Over the picture, which it crosses: the glow keeps it readable there.
    title->setGlow(platform::TextField::Glow{TITLE_GLOW, 2, 3});
    _title = addChild(std::move(title));
    relocaleView();
    follow(UserEvent::CHALLENGE_UPDATE, [this] { updateReady(); });
    // Its lower edge on the badge's top, so that the badge hides no letter.
    const float bottom = badge() ? badge()->y() : h * 0.66f;
    _title->setPosition(float(int(w - float(titleWidth)) / 2), float(int(bottom - TITLE_HEIGHT)));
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
