/*
 * Builds the window shown after a failed level and arranges its body for two states, with or
 * without a sign-in panel. init creates every child once, then layoutBody places the movable ones.
 * A sign-in runs layoutBody again for the other state and adds the friends panel anew. The members
 * are plain pointers to children owned by the display tree, so they are checked before use and
 * cleared in onDispose.
 */
#include "UI/window/LoosePopupWindow.h"

#include <algorithm>

#include "UI/elements/LevelWindowTitle.h"
#include "UI/elements/LifeNumberIcon.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/panels/SocialConnectPanel.h"
#include "UI/window/ActionWindow.h"
#include "UI/window/LevelInfoWindow.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "net/social/SNConnection.h"
#include "platform/display/Image.h"
#include "utils/ConvertHelper.h"

namespace {
constexpr int TITLE_Y = 14;
constexpr int LIFE_X = 40, LIFE_Y = 90;
constexpr int AVATAR_Y = 100, AVATAR_SIGN_IN_DROP = 50;
constexpr int TEXT_Y = 300, TEXT_SIGN_IN_Y = 90, TEXT_WIDTH = 500, TEXT_HEIGHT = 80;
// OR_Y and TRY_AGAIN_Y are starting places: layoutBody may move both rows lower, but not higher.
constexpr int ASK_Y = 400, OR_Y = 478, OR_HEIGHT = 30, TRY_AGAIN_Y = 520;
constexpr int BLOCK_GAP = 10;
constexpr uint32_t OR_COLOR = 0x7A3A08;
}  // namespace

// Returns a share of the record, not a copy of the json, or nullptr when the parameter is absent.
std::shared_ptr<nlohmann::json> LoosePopupWindow::levelData() const {
    const auto* record = params().get<std::shared_ptr<nlohmann::json>>("levelData");
    return record ? *record : nullptr;
}

void LoosePopupWindow::init(WindowParams params) {
    build();
    std::shared_ptr<nlohmann::json> level;
    if (const auto* given = params.get<std::shared_ptr<nlohmann::json>>("levelData")) level = *given;
    // The parameter may be absent or hold a null pointer. An empty object covers both, so the id
    // lookup below has something to dereference.
    if (!level) level = std::make_shared<nlohmann::json>(nlohmann::json::object());
    const int id = ConvertHelper::getAsInt(ConvertHelper::find(*level, "id"));

    auto title = std::make_unique<LevelWindowTitle>(Language::getString("level") + " " + std::to_string(id));
    title->setName("loose_title");
    _title = addWndChildCenter(std::move(title), TITLE_Y);
    _life = addWndChild(std::make_unique<LifeNumberIcon>(-1), LIFE_X, LIFE_Y);
    // Without the texture _avatar stays null, and layoutBody measures from AVATAR_Y instead of the
    // picture's bottom edge.
    if (auto avatar = Atlases::getImageFromTexture(AVATAR)) _avatar = addWndChild(std::move(avatar));
    auto text = std::make_unique<WndSimpleTitle>(TEXT_WIDTH, TEXT_HEIGHT,
                                                 Language::getString("you_falled_level"), TEXT_SIZE);
    text->setVAlign(platform::VAlign::Center);
    text->setName("loose_text");
    _text = addWndChildCenter(std::move(text), TEXT_Y);

    auto ask = std::make_unique<BaseButton>(Language::getString("btn_ask"), [this] { onAsk(); });
    ask->setName("loose_ask");
    _ask = addWndChildCenter(std::move(ask), ASK_Y);
    auto orText = std::make_unique<ProportionTextField>(TEXT_WIDTH, OR_HEIGHT, Language::getString("or"),
                                                        Fonts::BOOKMAN_FONT, 20, OR_COLOR, true);
    _or = addWndChildCenter(std::move(orText), OR_Y);
    auto tryAgain = std::make_unique<BaseButton>(
        Language::getString("btn_try_again"), [this] { onTryAgain(); }, BaseButton::SKIN_ORANGE);
    tryAgain->setName("loose_try_again");
    _tryAgain = addWndChildCenter(std::move(tryAgain), TRY_AGAIN_Y);

    if (SNConnection::isNO()) {
        auto panel = std::make_unique<SocialConnectPanel>(guard([this] { onSignedIn(); }));
        panel->setName("loose_sign_in");
        panel->setScale(SocialConnectPanel::PANEL_SCALE);
        _signIn = _resourceBg->addChild(std::move(panel));
        // Ask gives up its place to the panel and is only hidden, so onSignedIn can bring it back
        // without building it.
        _ask->setVisible(false);
    }
    layoutBody(_signIn != nullptr);
    addFriendsPanel(level);
    BaseWindow::init(std::move(params));
}

// Can run again at any time: each call starts from the constants, so rows pushed down for the
// panel return to their usual places once it is hidden.
void LoosePopupWindow::layoutBody(bool signInShown) {
    float avatarBottom = float(Dimansion::propValue(AVATAR_Y));
    if (_avatar) {
        // The scale comes first because the centring and the bottom edge below depend on the
        // picture's final size.
        _avatar->setScale(signInShown ? AVATAR_SCALE_SIGN_IN : AVATAR_SCALE);
        _avatar->setPosition(float(centredX(_avatar->width())),
                             float(Dimansion::propValue(AVATAR_Y + (signInShown ? AVATAR_SIGN_IN_DROP : 0))));
        avatarBottom = _avatar->y() + _avatar->height();
    }
    // The life beside the picture, wherever the picture stands: up where the text moves, it would
    // cover the text's first letters.
    if (_life && _avatar) _life->setY(float(int(_avatar->y() + (_avatar->height() - _life->height()) / 2)));
    if (_text) _text->setY(float(Dimansion::propValue(signInShown ? TEXT_SIGN_IN_Y : TEXT_Y)));
    const float gap = float(Dimansion::propValue(BLOCK_GAP));
    float orY = float(OR_Y), tryY = float(TRY_AGAIN_Y);
    if (_signIn) {
        // Hiding the panel instead of removing it keeps it alive while its own sign-in callback
        // may still be running.
        _signIn->setVisible(signInShown);
        const float h = _signIn->height();
        // The sign-in buttons stand in the room between the picture and "or", pushing "or" and Try
        // again down when that room is too small for them.
        const float room = orY - gap - (avatarBottom + gap);
        // With a gap of 10 and a picture ending at 300, the room is 478 - 10 - 310 = 158. A panel
        // 100 high gets 29 above it and starts at 339. One 200 high does not fit, so max keeps it
        // at 310 instead of letting it rise over the picture.
        const float y = avatarBottom + gap + std::max(0.f, (room - h) / 2);
        _signIn->setPosition(float(centredX(_signIn->width())), float(int(y)));
        if (signInShown) {
            // For that 200 high panel "or" moves to 310 + 200 + 10 = 520 and Try again to 520 + 30
            // + 10 = 560. For the 100 high one both stay at 478 and 520.
            orY = std::max(orY, y + h + gap);
            tryY = std::max(tryY, orY + float(OR_HEIGHT) + gap);
        }
    }
    if (_or) _or->setY(orY);
    if (_tryAgain) _tryAgain->setY(tryY);
}

void LoosePopupWindow::onSignedIn() {
    if (_ask) _ask->setVisible(true);
    layoutBody(false);
    // Added after the drop-in: it stands at its shown place at once.
    addFriendsPanel(levelData());
    updateView();
}

void LoosePopupWindow::onTryAgain() {
    if (!claimClose()) return;
    // Taken before the close, so this share keeps the record alive for the level card whatever
    // closing does to the window.
    const auto level = levelData();
    handleClose();
    LevelInfoWindow::show(level);
}

void LoosePopupWindow::onAsk() {
    SendRequestFriendsWindow::show(SendRequestFriendsWindow::MODE_ASK_HELP_LEVEL_FAILED);
}

// onTryAgain calls handleClose and not this method, so going back to the level card does not ask
// for a follow-up action here.
void LoosePopupWindow::handleCloseClick() {
    BaseWindowWithFriends::handleCloseClick();
    ActionWindow::checkAction();
}

// Cleared before the base disposes of the window, so a late call to layoutBody finds null and not
// a dead child.
void LoosePopupWindow::onDispose() {
    _title = nullptr;
    _life = nullptr;
    _avatar = nullptr;
    _text = nullptr;
    _or = nullptr;
    _ask = nullptr;
    _tryAgain = nullptr;
    _signIn = nullptr;
    BaseWindowWithFriends::onDispose();
}
