/*
 * Builds one row of the challenge list from the challenge's JSON and the sender's record. The
 * constructor does all the layout around the row's middle line, and nothing is refreshed later, so
 * a changed challenge or a changed right to play needs a new row. A press on the button goes to
 * the handler given at construction, with the row itself as argument.
 */
#include "UI/elements/ActiveChallengeItem.h"

#include "UI/elements/BaseButton.h"
#include "UI/elements/ChallengeParts.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "UI/panels/shoppanels/BaseWindowTab.h"
#include "managers/Challenges.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "utils/ConvertHelper.h"

namespace {
constexpr float ROW_HEIGHT = 104;
constexpr float PHOTO_X = 62, PHOTO_SCALE = 1.5f;
constexpr int NAME_X = 120, NAME_WIDTH = 170, NAME_HEIGHT = 34, NAME_SIZE = 22;
constexpr int SCORE_HEIGHT = 28, SCORE_SIZE = 18;
constexpr int LEVEL_X = 300, LEVEL_WIDTH = 90, LEVEL_HEIGHT = 26, LEVEL_SIZE = 16, LEVEL_ID_SIZE = 28;
constexpr float STAKE_X = 470;
constexpr int STAKE_SIZE = 26;
constexpr float COIN_SCALE = 0.6f;
constexpr int BUTTON_RIGHT = 24;
}  // namespace

// The sender may be null: the name line is then empty and the rest of the row is still built.
ActiveChallengeItem::ActiveChallengeItem(nlohmann::json challenge, std::shared_ptr<Friend> sender,
                                         OnPlay onPlay)
    : _challenge(std::move(challenge)), _sender(std::move(sender)), _onPlay(std::move(onPlay)) {
    const std::string id = Friends::idOf(_challenge, "id");
    setName("active_challenge_" + id);
    // The height comes from the background helper, and the vertical positions below are derived
    // from it rather than from ROW_HEIGHT.
    const float rowH = BaseWindowTab::addRowBackground(*this, BACKGROUND, ROW_HEIGHT);
    const float mid = rowH / 2;
    _photo = ChallengeParts::addPhoto(*this, _sender.get(), PHOTO_SCALE, PHOTO_X, mid);

    auto name = ChallengeParts::line(NAME_WIDTH, NAME_HEIGHT, _sender ? _sender->firstName() : "", NAME_SIZE,
                                     ChallengeParts::TEXT_COLOR, platform::HAlign::Left);
    // The name's box ends on the middle line and the score starts 2 below it. In a row 104 high
    // the middle is 52, so the name spans 18 to 52 and the score 54 to 82.
    name->setPosition(NAME_X, mid - NAME_HEIGHT);
    addChild(std::move(name));
    const int score = ConvertHelper::getAsInt(ConvertHelper::find(_challenge, "score"));
    auto scoreLine = ChallengeParts::line(NAME_WIDTH, SCORE_HEIGHT,
                                          Language::getString("score") + ": " + std::to_string(score),
                                          SCORE_SIZE, ChallengeParts::TEXT_COLOR, platform::HAlign::Left);
    scoreLine->setPosition(NAME_X, mid + 2);
    _score = addChild(std::move(scoreLine));

    auto level = ChallengeParts::line(LEVEL_WIDTH, LEVEL_HEIGHT, Language::getString("level"), LEVEL_SIZE);
    // The caption ends 2 above the middle, exactly where the level number's box begins: for a
    // middle of 52, 24 to 50 and then 50 to 86.
    level->setPosition(LEVEL_X, mid - LEVEL_HEIGHT - 2);
    addChild(std::move(level));
    auto levelId = ChallengeParts::line(LEVEL_WIDTH, LEVEL_ID_SIZE + 8, Friends::idOf(_challenge, "level_id"),
                                        LEVEL_ID_SIZE);
    levelId->setPosition(LEVEL_X, mid - 2);
    addChild(std::move(levelId));

    _stake =
        ChallengeParts::addStake(*this, ConvertHelper::getAsInt(ConvertHelper::find(_challenge, "coins")),
                                 COIN, COIN_SCALE, STAKE_X, mid, STAKE_SIZE)
            .amount;

    // Read once, so that the label and the disabled state below agree with each other.
    const bool canTry = Challenges::canTry();
    auto play = std::make_unique<BaseButton>(
        Language::getString(canTry ? "play" : "bonus_moves_wait"),
        [this] {
            if (_onPlay) _onPlay(*this);
        },
        BaseButton::SKIN_GREEN_SMALL);
    play->setName("active_challenge_play_" + id);
    // The label's box is inset by 6 on both sides: a button 120 wide gets a box of 108, and longer
    // translations shrink to fit.
    play->setLabelFormat({.x = 6.0f, .width = play->width() - 12, .fontSize = 20.0f, .autoScale = true});
    if (!canTry) {
        play->setButtonState(BaseButton::State::Disabled);
        play->setTouchable(false);
    }
    // Aligned by its right edge, which stays 24 from the row's right end whatever width the skin
    // has.
    play->setPosition(float(BaseWindowTab::ROW_WIDTH - BUTTON_RIGHT) - play->width(),
                      mid - play->height() / 2);
    _play = addChild(std::move(play));
}

void ActiveChallengeItem::onDispose() {
    // The photo holder goes with the row; the sender's record stays with the friends.
    if (_photo) _photo->destroyUserView();
    _photo = nullptr;
    _score = _stake = nullptr;
    _play = nullptr;
    // Dropping the handler also releases whatever it captured.
    _onPlay = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
