/*
 * Compares the player with an overtaken friend on two cards and offers a wall post about it.
 * init() takes the friend and the level from the params, works out both scores and lays the cards
 * out along the plate picture. Variants override the protected virtual methods to change the text,
 * the post, or to show levels in place of scores. onTease() posts through the social network and
 * closes the window on success; handleClose() then tells the caller.
 */
#include "UI/window/ScoreBeatenWindow.h"

#include "AppLog.h"
#include "Match3.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/elements/friendelements/ScoreBeatenUser.h"
#include "UI/elements/friendelements/ScoreBeatenUserOwner.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "net/social/SNConnection.h"
#include "netuser/Friend.h"
#include "netuser/User.h"
#include "platform/display/Image.h"
#include "utils/ConvertHelper.h"

namespace {
constexpr int TITLE_Y = 24, TITLE_WIDTH = 480, TITLE_HEIGHT = 44;
constexpr int TEXT_Y = 74, TEXT_WIDTH = 480, TEXT_HEIGHT = 56, TEXT_SIZE = 20;
constexpr int PLATE_Y = 140, CARD_INSET = 20, CARD_TOP = 18;
constexpr int TEASE_Y = 370;
constexpr uint32_t TEXT_COLOR = 0x7A3A08;
}  // namespace

// Reads the params stored by the base, so it is of use after init() has handed them over; init()
// itself reads its own argument. Gives null when no friend was passed.
std::shared_ptr<Friend> ScoreBeatenWindow::user() const {
    const auto* friend_ = params().get<std::shared_ptr<Friend>>("user");
    return friend_ ? *friend_ : nullptr;
}

std::shared_ptr<nlohmann::json> ScoreBeatenWindow::levelData() const {
    const auto* record = params().get<std::shared_ptr<nlohmann::json>>("levelData");
    return record ? *record : nullptr;
}

void ScoreBeatenWindow::init(WindowParams params) {
    build();
    std::shared_ptr<Friend> friend_;
    if (const auto* given = params.get<std::shared_ptr<Friend>>("user")) friend_ = *given;
    std::shared_ptr<nlohmann::json> level;
    if (const auto* given = params.get<std::shared_ptr<nlohmann::json>>("levelData")) level = *given;
    // Each missing piece falls back to 0: no record gives level id 0, and a record without
    // "complete" gives a best score of 0.
    const int levelId = level ? ConvertHelper::getAsInt(ConvertHelper::find(*level, "id")) : 0;
    const nlohmann::json* complete = level ? ConvertHelper::find(*level, "complete") : nullptr;
    const int best = complete ? ConvertHelper::getAsInt(ConvertHelper::find(*complete, "score")) : 0;

    auto title = std::make_unique<WndSimpleTitle>(TITLE_WIDTH, TITLE_HEIGHT,
                                                  Language::getString("congratulations"), TITLE_SIZE);
    title->setName("score_beaten_title");
    _title = addWndChildCenter(std::move(title), TITLE_Y);
    auto text =
        std::make_unique<ProportionTextField>(TEXT_WIDTH, TEXT_HEIGHT, Language::getString(descriptionKey()),
                                              Fonts::BOOKMAN_FONT, TEXT_SIZE, TEXT_COLOR, true);
    text->setAutoScale(true);
    text->setWordWrap(true);
    text->setName("score_beaten_text");
    _text = addWndChildCenter(std::move(text), TEXT_Y);

    platform::Image* plate = nullptr;
    // Only the centred x of this call is kept; the y is replaced below, once plateY is known.
    if (auto picture = Atlases::getImageFromTexture(PLATE))
        plate = addWndChildCenter(std::move(picture), TEXT_Y);
    // Without the picture the cards are laid out as if a plate 440 wide stood there, so both
    // fallbacks must use the same width.
    const float plateX = plate ? plate->x() : float(centredX(float(Dimansion::propValue(440))));
    const float plateY = float(Dimansion::propValue(PLATE_Y));
    const float plateWidth = plate ? plate->width() : float(Dimansion::propValue(440));
    if (plate) plate->setY(plateY);

    User& player = Match3::user();
    int friendScore = 0;
    // The friend's score stays 0 when the level was not completed or its record holds no score.
    if (friend_)
        if (const auto done = friend_->getCompletedLevel(levelId); done && done->score)
            friendScore = *done->score;
    const bool plain = withoutScore();
    auto left = std::make_unique<ScoreBeatenUser>();
    // In the variants without scores the card is first filled with 0 and then switched to the
    // level, so setLevel() has to follow initUser().
    left->initUser(player, plain ? 0 : best);
    if (plain) left->setLevel(player.level(), true);
    left->setName("score_beaten_player");
    left->setPosition(plateX + float(CARD_INSET), plateY + float(CARD_TOP));
    _player = _resourceBg->addChild(std::move(left));
    // Without a friend the window shows the player's card alone and _friend stays null.
    if (friend_) {
        auto right = std::make_unique<ScoreBeatenUserOwner>();
        right->initUser(*friend_, plain ? 0 : friendScore);
        if (plain) right->setLevel(friend_->level(), false);
        right->setName("score_beaten_friend");
        // Measured back from the plate's right edge: with the plate at 100 and 440 wide, a card
        // 150 wide goes to 370 and ends at 520, which is 20 short of the edge.
        right->setPosition(plateX + plateWidth - float(CARD_INSET) - right->width(),
                           plateY + float(CARD_TOP));
        _friend = _resourceBg->addChild(std::move(right));
    }
    if (auto avatar = Atlases::getImageFromTexture(AVATAR)) {
        avatar->setScale(AVATAR_SCALE);
        auto* placed = addWndChildCenter(std::move(avatar), 0);
        // Centres the avatar on the plate's height: plate at 140 and 200 high, avatar 120 high,
        // gives 140 + 100 - 60 = 180. With no plate it is centred on plateY itself.
        placed->setY(plateY + (plate ? plate->height() : 0.f) / 2 - placed->height() / 2);
    }

    auto tease = std::make_unique<BaseButton>(Language::getString("btn_tease"), [this] { onTease(); });
    tease->setName("score_beaten_tease");
    _tease = addWndChildCenter(std::move(tease), TEASE_Y);
    // Tease goes through the network: without one there is nobody to post to.
    _tease->setVisible(!SNConnection::isNO());
    BaseWindow::init(std::move(params));
}

void ScoreBeatenWindow::onTease() {
    const auto& api = SNConnection::snApi();
    // Tested before the button is switched off, so that this early return leaves it usable.
    if (!api) {
        AppLog::tr("[ScoreBeatenWindow] tease :: no social network");
        return;
    }
    // One post at a time: a second tap while the network answers would post twice.
    _tease->setTouchable(false);
    // The first callback closes the window; the other two leave it open and give the button back
    // for another try. All three pass through guard(), as the network may answer after the window
    // has gone.
    api->sendNoticeOnWall({{"name", Language::getString(postingTextKey())}}, postingPicture(),
                          guard([this](const nlohmann::json&) {
                              if (claimClose()) handleClose();
                          }),
                          guard([this](const nlohmann::json&) {
                              if (_tease) _tease->setTouchable(true);
                          }),
                          guard([this] {
                              if (_tease) _tease->setTouchable(true);
                          }));
}

void ScoreBeatenWindow::handleClose() {
    // The caller's onClose runs after the base has begun the closing, not after the window is
    // gone, so the params can still be read here.
    BaseWindow::handleClose();
    params().call("onClose");
}

void ScoreBeatenWindow::onDispose() {
    // The children belong to the display tree; clearing the pointers lets later tests such as the
    // one on _tease see that they are gone.
    _title = nullptr;
    _text = nullptr;
    _player = nullptr;
    _friend = nullptr;
    _tease = nullptr;
    BaseWindow::onDispose();
}
