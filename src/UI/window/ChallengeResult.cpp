/*
 * Sets the player's score on a level against that of the friend who challenged him. The lookup
 * runs from level to challenge to challenger, and its outcome decides what the second column, the
 * second bar and the stake show. The two scores are stored while the window is built, but the bars
 * get their lengths only in onShowComplete. The widget pointers are borrowed from the display tree
 * and are dropped on disposal.
 */
#include "UI/window/ChallengeResult.h"

#include <numbers>

#include "AppLog.h"
#include "Match3.h"
#include "UI/elements/ChallengeParts.h"
#include "UI/elements/ChallengeScoreProgress.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "managers/Atlases.h"
#include "managers/Challenges.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "netuser/User.h"
#include "platform/display/Image.h"
#include "utils/ConvertHelper.h"

namespace {
constexpr int TITLE_Y = 24, TITLE_WIDTH = 480, TITLE_HEIGHT = 50;
// The columns stand 180 to either side of STAKE_X, the middle line at 300.
constexpr float MY_X = 120, THEIR_X = 480;
constexpr int TOP_Y = 84, TOP_WIDTH = 200, TOP_HEIGHT = 34, TOP_SIZE = 24;
constexpr float PHOTO_Y = 175, PHOTO_SCALE = 1.8f;
constexpr float PLATE_Y = 240, PLATE_SCALE = 0.5f;
constexpr int PLATE_TEXT_SIZE = 24;
constexpr float MY_BAR_X = 256, THEIR_BAR_X = 320, BARS_BOTTOM = 440;
constexpr float STAKE_Y = 474, STAKE_X = 300, STAKE_ICON_SCALE = 0.45f;
constexpr int STAKE_SIZE = 28;
constexpr int OK_Y = 526;
}  // namespace

std::pair<int, int> ChallengeResult::barTenths(int mine, int theirs) {
    // Measures the lower score in tenths of the higher one, then takes one tenth off and cuts the
    // fraction. For 1000 against 750 the step is 100, and 7.5 - 1 = 6.5 gives 6. A lower score of
    // 0 gives -1.
    const auto share = [](int higher, int lower) {
        const int step = higher / 10;
        // A higher score under 10 makes the step 0 in whole numbers, so the division must be
        // avoided; the lower bar is then empty.
        return step == 0 ? 0 : int(double(lower) / step - 1);
    };
    if (mine > theirs) return {10, share(mine, theirs)};
    if (mine < theirs) return {share(theirs, mine), 10};
    // Equal scores fill both bars, 0 against 0 included.
    return {10, 10};
}

void ChallengeResult::init(WindowParams params) {
    build();
    const auto* level = params.get<std::shared_ptr<LevelInfoData>>("levelData");
    const int levelId = level && *level ? (*level)->id() : 0;
    _mine = params.value<int>("curScore");
    _challenge = Challenges::getChallengeByLevelID(levelId);
    // The challenger is looked up only when a challenge exists, so the log tells a missing
    // challenge from a sender who is not among the friends. In both cases _challenger stays null,
    // and the code below relies on that alone.
    if (_challenge.is_null())
        AppLog::tr("[ChallengeResult] init :: no challenge to the player on level", levelId);
    else if (!(_challenger = Friends::findUserByInternalId(Friends::idOf(_challenge, "user_id"))))
        AppLog::tr("[ChallengeResult] init :: the challenger", Friends::idOf(_challenge, "user_id"),
                   "is no friend");
    // Against nobody known the other side stays empty: no score, no stake.
    const nlohmann::json& shown = _challenger ? _challenge : nlohmann::json::object();
    _theirs = ConvertHelper::getAsInt(ConvertHelper::find(shown, "score"));

    auto title = std::make_unique<WndSimpleTitle>(TITLE_WIDTH, TITLE_HEIGHT,
                                                  Language::getString("challenge_results_title"));
    title->setName("challenge_results_title");
    addWndChildCenter(std::move(title), TITLE_Y);
    User* me = Match3::instance() ? &Match3::user() : nullptr;
    _myScore = addColumn(MY_X, Language::getString("you"), me, _mine);
    // This column is built even with nobody to show: the name is empty and the person null, so the
    // layout and _theirScore exist in any case.
    _theirScore = addColumn(THEIR_X, _challenger ? _challenger->firstName() : "", _challenger.get(), _theirs);

    // Turned a quarter back, the bars grow upward from their bottoms.
    const auto bar = [this](float x) {
        auto b = std::make_unique<ChallengeScoreProgress>();
        b->setRotation(float(-std::numbers::pi / 2));
        // Both bars start from the same bottom line, so their heights can be compared directly.
        b->setPosition(x, BARS_BOTTOM);
        return _resourceBg->addChild(std::move(b));
    };
    _myBar = bar(MY_BAR_X);
    _myBar->setName("my_bar");
    _theirBar = bar(THEIR_BAR_X);
    _theirBar->setName("their_bar");

    _stake =
        ChallengeParts::addStake(*_resourceBg, ConvertHelper::getAsInt(ConvertHelper::find(shown, "coins")),
                                 COIN, STAKE_ICON_SCALE, STAKE_X, STAKE_Y, STAKE_SIZE)
            .amount;
    _stake->setName("challenge_stake");
    auto ok = std::make_unique<BaseButton>(Language::getString("btn_ok"), guard([this] {
                                               if (claimClose()) handleClose();
                                           }));
    ok->setName("btn_ok");
    ok->setLabelFormat({.fontSize = 24.0f});
    _ok = addWndChildCenter(std::move(ok), OK_Y);
    // The params go to the base last, since the level and score were read from them above;
    // handleClose later finds onClose through params().
    BaseWindow::init(std::move(params));
}

// Only the score text is returned, as the one part the window keeps; the other parts are left to
// the display tree.
ProportionTextField* ChallengeResult::addColumn(float x, const std::string& top, User* person, int score) {
    auto line = ChallengeParts::line(TOP_WIDTH, TOP_HEIGHT, top, TOP_SIZE);
    line->setPosition(x - TOP_WIDTH / 2.0f, float(TOP_Y));
    _resourceBg->addChild(std::move(line));
    ChallengeParts::addPhoto(*_resourceBg, person, PHOTO_SCALE, x, PHOTO_Y);
    // These sizes stand in when the plate's texture is missing, so the score still gets a box
    // centred on x.
    float plateW = 200, plateH = 46;
    if (auto plate = Atlases::getImageFromTexture(PLATE)) {
        // Scaling comes before measuring, so the width and height read next are the shown ones. A
        // picture 400 wide becomes 200, and at x 120 its left edge is 20.
        plate->setScale(PLATE_SCALE);
        plateW = plate->width(), plateH = plate->height();
        plate->setPosition(x - plateW / 2, PLATE_Y);
        _resourceBg->addChild(std::move(plate));
    }
    // The text is 12 narrower than the plate and starts 6 further in, which leaves equal margins.
    // On a plate from 20 to 220 it runs from 26 to 214.
    auto text =
        ChallengeParts::line(int(plateW) - 12, int(plateH), std::to_string(score), PLATE_TEXT_SIZE, 0xFFFFFF);
    text->setPosition(x - plateW / 2 + 6, PLATE_Y);
    return _resourceBg->addChild(std::move(text));
}

void ChallengeResult::onShowComplete() {
    BaseWindow::onShowComplete();
    const auto [mine, theirs] = barTenths(_mine, _theirs);
    // The second argument is true only for the side that lost. With 1000 against 750 the player's
    // bar gets 10 and false, the other 6 and true; on a tie both get false.
    if (_myBar) _myBar->showProgress(mine, _mine < _theirs);
    if (_theirBar) _theirBar->showProgress(theirs, _theirs < _mine);
}

void ChallengeResult::handleClose() {
    BaseWindow::handleClose();
    params().call("onClose");
}

void ChallengeResult::onDispose() {
    // The widgets belong to the display tree that the base takes down, so the pointers are cleared
    // first; the null checks in onShowComplete then hold.
    _myBar = _theirBar = nullptr;
    _myScore = _theirScore = _stake = nullptr;
    _ok = nullptr;
    BaseWindow::onDispose();
}
