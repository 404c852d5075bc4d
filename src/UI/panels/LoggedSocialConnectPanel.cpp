/*
 * Shows the social network's current player and runs what follows a sign-out. The photo and the
 * name share the first row, the community link and the sign-out the second. The sign-out callback
 * is static and holds no pointer to the panel, so it can run after the panel has gone. It closes
 * the windows last, once the friends and the player's record are updated.
 */
#include "UI/panels/LoggedSocialConnectPanel.h"

#include "AppLog.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/UserPhoto.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "helpers/WindowHelper.h"
#include "managers/Fonts.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "net/LocalConnection.h"
#include "net/social/SNConnection.h"
#include "netuser/User.h"
#include "platform/standins/UrlOpener.h"

namespace {
constexpr int NAME_WIDTH = 260;
constexpr int NAME_HEIGHT = 40;
constexpr float ROW_GAP = 12;
// The brown of the windows' texts: the panel sits on a light window background.
constexpr uint32_t NAME_COLOR = 0x6E3D15;
}  // namespace

LoggedSocialConnectPanel::LoggedSocialConnectPanel() {
    User* player = SNConnection::player();
    _photo = addChild(std::make_unique<UserViewWithBoldFrame>());
    _photo->addUserPhoto(UserPhoto::of(player));
    // The photo is placed by its centre, the name beside it by its top-left corner.
    _photo->setX(UserViewWithBoldFrame::SQUARE_SIZE / 2.f);
    _photo->setY(UserViewWithBoldFrame::SQUARE_SIZE / 2.f);

    // Without a player the field is still made, with an empty text.
    _name = addChild(std::make_unique<ProportionTextField>(NAME_WIDTH, NAME_HEIGHT,
                                                           player ? player->fullName() : "",
                                                           Fonts::CENTURY_BOLD, 22, NAME_COLOR, true));
    _name->setX(UserViewWithBoldFrame::SQUARE_SIZE + ROW_GAP);
    // Centres the name on the photo's height: a square of 100 gives (100 - 40) / 2 = 30.
    _name->setY((UserViewWithBoldFrame::SQUARE_SIZE - NAME_HEIGHT) / 2.f);

    const float row = UserViewWithBoldFrame::SQUARE_SIZE + ROW_GAP;
    _community = addChild(std::make_unique<BaseButton>(Language::getString("community"), [] {
        // Asked for at each tap, not at build; an empty page is logged and opens nothing.
        const std::string page = SNConnection::funPage();
        AppLog::tr("[LoggedSocialConnectPanel] community ::", page);
        if (!page.empty()) platform::UrlOpener::open(page);
    }));
    _community->setName("community");
    _community->setY(row);

    _logout = addChild(std::make_unique<BaseButton>(
        Language::getString("log_out"), [] { SNConnection::logout(&LoggedSocialConnectPanel::onLoggedOut); },
        Skin{SNConnection::platform()}));
    _logout->setName("log_out");
    _logout->setScale(BUTTON_SCALE);
    _logout->setX(_community->width() + ROW_GAP);
    _logout->setY(row);
}

void LoggedSocialConnectPanel::onLoggedOut() {
    AppLog::tr("[LoggedSocialConnectPanel] signed out");
    SNConnection::armLoginListener();
    LocalConnection::saveData(LocalConnection::SOCIAL_NETWORK_LOGGED_OUT, true);
    Friends::signedOut();
    if (User* player = SNConnection::player()) player->loadFromObject({{"photo_100", ""}});
    WindowHelper::closeAll();
}

void LoggedSocialConnectPanel::destroyPanel() {
    dispose();
}

void LoggedSocialConnectPanel::onDispose() {
    // The children end through their own destroy methods, so this must come before the pointers
    // are cleared. The null checks let a second call pass.
    if (_photo) _photo->destroyUserView();
    if (_community) _community->destroyButton();
    if (_logout) _logout->destroyButton();
    _photo = nullptr;
    _name = nullptr;
    _community = _logout = nullptr;
    DisplayObjectContainer::onDispose();
}
