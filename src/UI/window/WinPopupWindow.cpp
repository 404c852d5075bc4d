/*
 * Shows the result of a won level and plays it out in timed steps. init reads the level's record,
 * builds the whole body and then hands the params to the base window; once the window is shown, a
 * chain of delayed calls adds the earned stars one by one and finally opens the chest. One timer
 * handle serves the whole chain, because each step schedules the next. Sharing, challenging and
 * signing in change the body in place, with layoutBody switching between the sign-in panel and the
 * message with its buttons. The child pointers are cleared on disposal, after the timer and the
 * tweens have been stopped.
 */
#include "UI/window/WinPopupWindow.h"

#include <algorithm>
#include <array>

#include "AppLog.h"
#include "UI/elements/LevelWindowTitle.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/panels/SocialConnectPanel.h"
#include "UI/window/ChallengeLevelWindow.h"
#include "UI/window/LevelInfoWindow.h"
#include "UI/window/SocialConnectWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "managers/Atlases.h"
#include "managers/Challenges.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "managers/Sounds.h"
#include "net/social/SNConnection.h"
#include "platform/display/Image.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"
#include "utils/ConvertHelper.h"

namespace {
constexpr int TITLE_Y = 14;
constexpr int AVATAR_X = 8, AVATAR_Y = 64, AVATAR_GAP = 6;
constexpr int WELL_DONE_Y = 236, WELL_DONE_WIDTH = 500, WELL_DONE_HEIGHT = 56;
constexpr int SCORE_Y = 292, SCORE_WIDTH = 440, SCORE_HEIGHT = 36, SCORE_SIZE = 24;
constexpr int PRIZES_Y = 336, PRIZE_SIZE = 26, PRIZE_MIN_HEIGHT = 44, PRIZE_TEXT_WIDTH = 60,
              PRIZE_ITEM_GAP = 24;
constexpr int PLATE_Y = 410, MESSAGE_WIDTH = 400, MESSAGE_HEIGHT = 80, MESSAGE_SIZE = 20;
constexpr int BUTTONS_Y = 560, BUTTONS_GAP = 20;
constexpr int SIGN_IN_Y = 420;
constexpr uint32_t TEXT_COLOR = 0x7A3A08;
// Indexed like the star places, so it needs an entry for each star that showStar can reach.
constexpr std::array<const char*, 3> STAR_SOUNDS{"Star0", "Star1", "Star2"};

struct Prize {
    const char* amount;
    const char* picture;  // empty: "booster_" and the prize's booster
    float scale;
};
// A prize's id is its index here, so the order of the rows must not change: id 3 is the row "1"
// with live_icon at scale 0.35.
constexpr std::array<Prize, 7> PRIZES{{{"5", "coins_icon_1", 0.9f},
                                       {"10", "coins_icon_2", 0.7f},
                                       {"50", "coins_icon_3", 0.7f},
                                       {"1", "live_icon", 0.35f},
                                       {"5", "live_icon", 0.35f},
                                       {"1", "", 0.33f},
                                       {"5", "", 0.33f}}};
}  // namespace

// A missing or non-numeric id becomes -1 and yields nothing, as does an id of 7 or more. The prize
// {"id": 5, "booster_id": 3} gives the text "1", the picture "booster_3" and the scale 0.33.
std::optional<WinPopupWindow::AwardText> WinPopupWindow::getAwardText(const nlohmann::json& prize) {
    const nlohmann::json* given = ConvertHelper::find(prize, "id");
    const int id = given && given->is_number() ? ConvertHelper::getAsInt(given) : -1;
    // The prizes come with the level's result: an id the table lacks must not reach past it.
    if (id < 0 || id >= int(PRIZES.size())) return std::nullopt;
    const Prize& p = PRIZES[size_t(id)];
    std::string img = p.picture;
    if (img.empty())
        img =
            "booster_" + std::to_string(ConvertHelper::getAsInt(ConvertHelper::find(prize, "booster_id"), 1));
    return AwardText{p.amount, img, p.scale};
}

// Returns null when the window was opened without the record or the value under the key has
// another type, so callers test the result. It reads the stored params, which init fills only at
// its end.
std::shared_ptr<LevelInfoData> WinPopupWindow::levelData() const {
    const auto* level = params().get<std::shared_ptr<LevelInfoData>>("levelData");
    return level ? *level : nullptr;
}

int WinPopupWindow::offsetX() const {
    return LevelInfoWindow::OFFSET_X;
}

void WinPopupWindow::init(WindowParams params) {
    build();
    std::shared_ptr<LevelInfoData> level;
    // Taken from the argument, not through levelData(), because the base window has not been given
    // the params yet.
    if (const auto* given = params.get<std::shared_ptr<LevelInfoData>>("levelData")) level = *given;
    // Without a level or a record of its completion, the score line shows 0 and no star is earned.
    const nlohmann::json* complete = level ? level->complete() : nullptr;
    const int best = complete ? ConvertHelper::getAsInt(ConvertHelper::find(*complete, "score")) : 0;
    const int stars = complete ? ConvertHelper::getAsInt(ConvertHelper::find(*complete, "stars")) : 0;
    // showStar uses this count to index the star places and their sounds, so a record claiming 5
    // stars shows 3 and a negative one shows none.
    _starCount = std::clamp(stars, 0, int(LevelInfoWindow::STARS_COORDS.size()));
    buildContent(level.get(), best);
    if (level) addFriendsPanel(level->levelInfoObj());
    // Comes last because it moves the params away; the level, score and stars have been read from
    // them by then.
    BaseWindow::init(std::move(params));
}

void WinPopupWindow::buildContent(const LevelInfoData* level, int best) {
    auto title = std::make_unique<LevelWindowTitle>(Language::getString("level") + " " +
                                                    std::to_string(level ? level->id() : 0));
    title->setName("win_title");
    _title = addWndChildCenter(std::move(title), TITLE_Y);
    if (auto avatar = Atlases::getImageFromTexture(AVATAR)) {
        // The picture stands left of the first star's place, smaller when it would reach into it.
        const float room =
            float(Dimansion::propValue(LevelInfoWindow::STARS_COORDS[0].x - AVATAR_X - AVATAR_GAP));
        // Only ever shrinks the picture: with a room of 150, one 200 wide is scaled to 0.75 and
        // one 120 wide keeps its size.
        if (avatar->width() > room) avatar->setScale(room / avatar->width());
        avatar->setName("win_avatar");
        _avatar = addWndChild(std::move(avatar), AVATAR_X, AVATAR_Y);
    }

    for (const auto& place : LevelInfoWindow::STARS_COORDS) {
        auto star = Atlases::getImageFromTexture(LevelInfoWindow::STAR_NEEDED);
        // A missing picture leaves its place out, so the list can be shorter than the table of
        // places.
        if (!star) continue;
        star->setScale(place.scale);
        _empty.push_back(addWndChild(std::move(star), place.x, place.y));
    }
    if (auto chest = Atlases::getImageFromTexture(LevelInfoWindow::NO_CHEST))
        _closedChest =
            addWndChild(std::move(chest), LevelInfoWindow::CHEST_COORDS_X, LevelInfoWindow::CHEST_COORDS_Y);

    auto wellDone = std::make_unique<WndSimpleTitle>(WELL_DONE_WIDTH, WELL_DONE_HEIGHT,
                                                     Language::getString("well_done"), TITLE_SIZE);
    wellDone->setName("win_well_done");
    _wellDone = addWndChildCenter(std::move(wellDone), WELL_DONE_Y);
    auto score = std::make_unique<ProportionTextField>(
        SCORE_WIDTH, SCORE_HEIGHT, Language::getString("your_score") + ": " + std::to_string(best),
        Fonts::BOOKMAN_FONT, SCORE_SIZE, TEXT_COLOR, true);
    score->setAutoScale(true);
    score->setName("win_score");
    _score = addWndChildCenter(std::move(score), SCORE_Y);

    if (auto plate = Atlases::getImageFromTexture(PLATE))
        _plate = addWndChildCenter(std::move(plate), PLATE_Y);
    auto message = std::make_unique<ProportionTextField>(MESSAGE_WIDTH, MESSAGE_HEIGHT,
                                                         Language::getString("win_popup_custom_message"),
                                                         Fonts::BOOKMAN_FONT, MESSAGE_SIZE, TEXT_COLOR, true);
    message->setAutoScale(true);
    message->setWordWrap(true);
    message->setName("win_message");
    // The plate's top is only a first position; layoutBody centres the message on the plate's
    // height when there is a plate.
    _message = addWndChildCenter(std::move(message), PLATE_Y);

    auto share = std::make_unique<BaseButton>(Language::getString("btn_share"), [this] { onShare(); });
    share->setName("win_share");
    _share = addWndChild(std::move(share));
    auto challenge = std::make_unique<BaseButton>(
        Language::getString("btn_challenge"), [this] { onChallenge(); }, BaseButton::SKIN_ORANGE);
    challenge->setName("win_challenge");
    _challenge = addWndChild(std::move(challenge));
    // A challenge that cannot be sent now locks the button from the start. The button must already
    // be stored in _challenge, or the call does nothing.
    if (!Challenges::canSend()) setChallengeSent();
    // The two buttons side by side, centred under the plate.
    const float pair = _share->width() + _challenge->width() + float(Dimansion::propValue(BUTTONS_GAP));
    // The pair is centred as one block: both widths plus the gap. The widths are measured, so only
    // the constants go through propValue.
    const float left = float(centredX(pair));
    const float y = float(Dimansion::propValue(BUTTONS_Y));
    _share->setPosition(left, y);
    _challenge->setPosition(left + _share->width() + float(Dimansion::propValue(BUTTONS_GAP)), y);

    if (SNConnection::isNO()) {
        auto panel = std::make_unique<SocialConnectPanel>(guard([this] { onSignedIn(); }));
        panel->setName("win_sign_in");
        panel->setScale(SocialConnectPanel::PANEL_SCALE);
        // Added without a position: layoutBody, called next, places it by its width, which depends
        // on the scale set above.
        _signIn = _resourceBg->addChild(std::move(panel));
    }
    layoutBody(_signIn != nullptr);
}

// The sign-in panel and the group of plate, message and buttons exclude each other. Parts whose
// picture could not be loaded are null and skipped, and a panel no longer needed is hidden, not
// removed, so its pointer stays valid.
void WinPopupWindow::layoutBody(bool signInShown) {
    for (platform::DisplayObject* part :
         std::initializer_list<platform::DisplayObject*>{_plate, _message, _share, _challenge})
        if (part) part->setVisible(!signInShown);
    if (_signIn) {
        _signIn->setVisible(signInShown);
        _signIn->setPosition(float(centredX(_signIn->width())), float(Dimansion::propValue(SIGN_IN_Y)));
    }
    // Centres the message on the plate: with the plate at 410 and 140 high, a message 80 high goes
    // to 410 + 30 = 440.
    if (_message && _plate) _message->setY(_plate->y() + (_plate->height() - _message->height()) / 2);
}

// Uncovers the message and both buttons, then adds the friends' ranking if a level was given. The
// view is updated last, when the ranking is already in place.
void WinPopupWindow::onSignedIn() {
    layoutBody(false);
    // Added after the drop-in: it stands at its shown place at once.
    if (const auto level = levelData()) addFriendsPanel(level->levelInfoObj());
    updateView();
}

void WinPopupWindow::onShare() {
    const auto& api = SNConnection::snApi();
    if (!api) {
        AppLog::tr("[WinPopupWindow] share :: no social network");
        return;
    }
    // One post at a time: a second tap while the network answers would post twice.
    _share->setTouchable(false);
    api->sendNoticeOnWall({{"name", Language::getString("win_level_posting_text")}}, WALL_PICTURE,
                          guard([this](const nlohmann::json&) {
                              // A successful post closes the window, so the button is not enabled
                              // again here; the other two callbacks leave the window open and give
                              // the button back. handleClose also runs the opener's onClose, hence
                              // the claim first.
                              if (claimClose()) handleClose();
                          }),
                          guard([this](const nlohmann::json&) {
                              if (_share) _share->setTouchable(true);
                          }),
                          guard([this] {
                              if (_share) _share->setTouchable(true);
                          }));
}

// Without a network the tap leads to the sign-in window instead, and the challenge stays
// available. With one, the button is locked only when the challenge window calls callbackOK, so
// opening that window alone uses nothing up.
void WinPopupWindow::onChallenge() {
    if (SNConnection::isNO()) {
        WindowHelper::show<SocialConnectWindow>();
        return;
    }
    WindowHelper::show<ChallengeLevelWindow>({{"curScore", params().value<int>("curScore")},
                                              {"levelData", levelData()},
                                              {"callbackOK", guard([this] {
                                                   setChallengeSent();
                                                   // buildContent reads this state through canSend, so
                                                   // a win window built while it is false starts with
                                                   // the button locked.
                                                   Challenges::setCanSend(false);
                                               })}});
}

void WinPopupWindow::setChallengeSent() {
    if (!_challenge) return;
    _challenge->setLabel(Language::getString("bonus_moves_wait"));
    _challenge->setButtonState(BaseButton::State::Disabled);
    _challenge->setTouchable(false);
}

// The sequence starts only after the window has finished appearing. With three stars they come at
// 2, 2.8 and 3.6 seconds and the chest step at 4.4; with none, the chest step runs at 2 seconds.
void WinPopupWindow::onShowComplete() {
    BaseWindowWithFriends::onShowComplete();
    if (_starCount > 0)
        _timer = platform::Clocks::global().delayedCall(FIRST_STAR_SECONDS, guard([this] { showStar(0); }));
    else
        _timer = platform::Clocks::global().delayedCall(FIRST_STAR_SECONDS,
                                                        guard([this] { openChestAndPrizes(); }));
}

// Adds one star and schedules what follows: the next star, or the chest after the last. The index
// must be below _starCount, which init keeps within the tables. If the picture is missing, the
// sound and the rest of the chain still run.
void WinPopupWindow::showStar(int index) {
    const auto& place = LevelInfoWindow::STARS_COORDS[size_t(index)];
    if (auto star = Atlases::getImageFromTexture(LevelInfoWindow::STAR_EARNED)) {
        star->setScale(place.scale);
        star->setName("win_star_" + std::to_string(index + 1));
        _earned.push_back(addWndChild(std::move(star), place.x - STAR_SHIFT, place.y - STAR_SHIFT));
    }
    Sounds::playEffect(STAR_SOUNDS[size_t(index)]);
    if (index + 1 < _starCount)
        _timer = platform::Clocks::global().delayedCall(NEXT_STAR_SECONDS,
                                                        guard([this, index] { showStar(index + 1); }));
    else
        _timer =
            platform::Clocks::global().delayedCall(CHEST_SECONDS, guard([this] { openChestAndPrizes(); }));
}

// Without a non-empty list of prizes the chest stays closed and no sound is played. Otherwise the
// items are built first and placed afterwards, because the row can be centred only once all their
// widths are known.
void WinPopupWindow::openChestAndPrizes() {
    const nlohmann::json* wins = params().get<nlohmann::json>("chestWins");
    if (!wins || !wins->is_array() || wins->empty()) return;
    if (auto chest = Atlases::getImageFromTexture(LevelInfoWindow::CHEST)) {
        chest->setName("win_chest_open");
        _openChest =
            addWndChild(std::move(chest), LevelInfoWindow::CHEST_COORDS_X, LevelInfoWindow::CHEST_COORDS_Y);
    }
    Sounds::playEffect("ChestAchive1");

    for (const auto& prize : *wins) {
        const auto award = getAwardText(prize);
        if (!award) {
            AppLog::tr("[WinPopupWindow] chest :: unknown prize", prize.dump());
            continue;
        }
        auto item = std::make_unique<platform::DisplayObjectContainer>();
        // Numbered by the items already kept, so a skipped prize leaves no hole in the names.
        item->setName("win_prize_" + std::to_string(_prizes.size()));
        auto amount = std::make_unique<ProportionTextField>(
            PRIZE_TEXT_WIDTH, PRIZE_SIZE + 8, award->text, Fonts::BOOKMAN_FONT, PRIZE_SIZE, TEXT_COLOR, true);
        amount->setHAlign(platform::HAlign::Right);
        auto* text = item->addChild(std::move(amount));
        if (auto picture = Atlases::getImageFromTexture(award->img)) {
            // The table's scales suit pictures of other sizes than this pack's lives and boosters:
            // none is drawn smaller than a row of prizes can show.
            const float minScale = picture->height() > 0 ? float(PRIZE_MIN_HEIGHT) / picture->height() : 1.f;
            // The larger scale wins: a picture 88 high needs 44 / 88 = 0.5, which replaces a table
            // scale of 0.35, while one 200 high needs only 0.22 and keeps 0.35.
            picture->setScale(std::max(award->scale, minScale));
            // Must follow the scaling, since the centring uses the picture's scaled height.
            picture->setPosition(text->width() + float(PRIZE_GAP), (text->height() - picture->height()) / 2);
            item->addChild(std::move(picture));
        }
        _prizes.push_back(_resourceBg->addChild(std::move(item)));
    }
    // The row is centred on the body; each item flies there from the chest's centre.
    float rowWidth = 0;
    for (const auto* item : _prizes) rowWidth += item->width();
    // One gap fewer than there are items. The floor of 1 keeps the unsigned subtraction from
    // wrapping round when every prize was unknown and the row is empty.
    rowWidth += float(Dimansion::propValue(PRIZE_ITEM_GAP)) * float(std::max<size_t>(_prizes.size(), 1) - 1);
    float x = float(centredX(rowWidth));
    const float y = float(Dimansion::propValue(PRIZES_Y));
    // Without a picture of the open chest, the items start from the corner of its place instead of
    // its centre.
    const float chestX = _openChest ? _openChest->x() + _openChest->width() / 2
                                    : float(Dimansion::propValue(LevelInfoWindow::CHEST_COORDS_X));
    const float chestY = _openChest ? _openChest->y() + _openChest->height() / 2
                                    : float(Dimansion::propValue(LevelInfoWindow::CHEST_COORDS_Y));
    platform::Juggler* clock = platform::Juggler::global();
    for (size_t n = 0; n < _prizes.size(); ++n) {
        auto* item = _prizes[n];
        item->setPosition(chestX - item->width() / 2, chestY - item->height() / 2);
        if (clock) {
            auto tween = clock->tween(item, PRIZE_FLY_SECONDS, platform::Transitions::easeInBack);
            tween->moveTo(x, y);
            // The items leave one after another: the third starts after 0.4 seconds and, with a
            // flight of 1 second, lands at 1.4.
            tween->setDelay(PRIZE_STAGGER_SECONDS * double(n));
            _prizeTweens.push_back(std::move(tween));
        } else {
            // With no juggler to move it, the item goes straight to its place in the row.
            item->setPosition(x, y);
        }
        x += item->width() + float(Dimansion::propValue(PRIZE_ITEM_GAP));
    }
}

// The tweens are held by the global juggler as well and point at the prize items, so they must be
// removed before those items go. A second call does no harm: the list is empty by then.
void WinPopupWindow::stopTimers() {
    _timer.cancel();
    if (platform::Juggler* clock = platform::Juggler::global())
        for (const auto& tween : _prizeTweens) clock->remove(tween.get());
    _prizeTweens.clear();
}

void WinPopupWindow::handleClose() {
    BaseWindowWithFriends::handleClose();
    // Runs after the base has begun closing, and does nothing when the opener gave no callback.
    params().call("onClose");
}

void WinPopupWindow::destroyWindow() {
    // A window ended at once never reaches its slide-out's end: its timers go here.
    stopTimers();
    BaseWindowWithFriends::destroyWindow();
}

// The timer and tweens stop first, while the items they act on are still there. The pointers do
// not own the children, so they are only cleared, and the accessors return null or empty lists
// afterwards.
void WinPopupWindow::onDispose() {
    stopTimers();
    _title = nullptr;
    _avatar = nullptr;
    _empty.clear();
    _earned.clear();
    _closedChest = nullptr;
    _openChest = nullptr;
    _wellDone = nullptr;
    _score = nullptr;
    _plate = nullptr;
    _message = nullptr;
    _share = nullptr;
    _challenge = nullptr;
    _signIn = nullptr;
    _prizes.clear();
    BaseWindowWithFriends::onDispose();
}
