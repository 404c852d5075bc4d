/*
 * Turns a won level and its score into a dare sent to friends. The score and level id are read
 * from the params first, and the whole layout is then built from those two values. The button
 * leads to the friend picker, whose list of ids returns to sendChallenge and goes to the server
 * with the stored level and score. The answer closes the window and then runs the opener's
 * callback.
 */
#include "UI/window/ChallengeLevelWindow.h"

#include <functional>

#include "AppLog.h"
#include "Match3.h"
#include "UI/elements/ChallengeParts.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "managers/Atlases.h"
#include "managers/Episodes.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "net/ServerCommands.h"
#include "netuser/User.h"
#include "platform/display/Image.h"

namespace {
constexpr int TITLE_Y = 24, TITLE_WIDTH = 480, TITLE_HEIGHT = 50;
constexpr int TEXT_WIDTH = 500, TEXT_HEIGHT = 56, TEXT_SIZE = 20;
constexpr int DESCRIPTION_1_Y = 84, DESCRIPTION_2_Y = 344, DESCRIPTION_3_Y = 404;
constexpr int STRIP_Y = 150;
constexpr float STRIP_WIDTH = 540, STRIP_HEIGHT = 170;
// From here down to PRIZE_Y the positions count from the strip's own corner, not from the
// window's.
constexpr int NAME_WIDTH = 150, NAME_HEIGHT = 30, NAME_SIZE = 20;
constexpr float PHOTO_X = 95, PHOTO_Y = 105, PHOTO_SCALE = 1.8f;
constexpr int MIDDLE_X = 180, MIDDLE_WIDTH = 190, MIDDLE_HEIGHT = 36, MIDDLE_SIZE = 22;
constexpr int LEVEL_Y = 40, SCORE_Y = 96;
constexpr int PRIZE_X = 380, PRIZE_WIDTH = 150, PRIZE_LABEL_HEIGHT = 40, PRIZE_SIZE = 28;
constexpr float COIN_Y = 84, COIN_SCALE = 0.8f;
constexpr int PRIZE_Y = 116;
constexpr int BUTTON_Y = 490;
}  // namespace

// DEFAULT_PRIZE stands in when no episode holds the level and also when the episode leaves
// challengeCoins unset. Only the presence of the value is tested, so an episode that sets 0 shows
// 0.
std::string ChallengeLevelWindow::prizeText(int levelId) {
    const auto episode = Episodes::getEpisodeByLevel(levelId);
    return std::to_string(episode && episode->challengeCoins ? *episode->challengeCoins : DEFAULT_PRIZE);
}

void ChallengeLevelWindow::init(WindowParams params) {
    build();
    const auto* level = params.get<std::shared_ptr<LevelInfoData>>("levelData");
    // The param can be absent or hold an empty pointer; either way the level id becomes 0.
    _levelId = level && *level ? (*level)->id() : 0;
    _curScore = params.value<int>("curScore");
    buildContent(_levelId, _curScore);
    // The params are moved away here, so reads from the local object must come before this line.
    // Later code such as sendChallenge asks params() instead.
    BaseWindow::init(std::move(params));
}

void ChallengeLevelWindow::buildContent(int levelId, int score) {
    auto title =
        std::make_unique<WndSimpleTitle>(TITLE_WIDTH, TITLE_HEIGHT, Language::getString("lcw_title"));
    title->setName("lcw_title");
    _title = addWndChildCenter(std::move(title), TITLE_Y);
    // The language key serves as the field's name too, so each description can be found by the key
    // of its text.
    const auto paragraph = [this](const char* key, int y) {
        auto field = ChallengeParts::line(TEXT_WIDTH, TEXT_HEIGHT, Language::getString(key), TEXT_SIZE);
        field->setWordWrap(true);
        field->setName(key);
        addWndChildCenter(std::move(field), y);
    };
    paragraph("lcw_description_1", DESCRIPTION_1_Y);

    auto strip = std::make_unique<platform::DisplayObjectContainer>();
    // Without the texture the strip simply has no background; the fields below are still added to
    // it.
    if (auto bg = Atlases::getImageFromTexture(STRIP)) {
        // The scale is the wanted size over the picture's own size: a picture 270 wide gets 540 /
        // 270 = 2. Each axis is fitted separately, so the proportions may change.
        bg->setScaleX(STRIP_WIDTH / bg->width());
        bg->setScaleY(STRIP_HEIGHT / bg->height());
        strip->addChild(std::move(bg));
    }
    platform::DisplayObjectContainer& s = *addWndChildCenter(std::move(strip), STRIP_Y);
    // Without a game instance there is no user to ask; the name then stays empty and the photo
    // helper receives null.
    User* me = Match3::instance() ? &Match3::user() : nullptr;
    auto name = ChallengeParts::line(NAME_WIDTH, NAME_HEIGHT, me ? me->firstName() : "", NAME_SIZE);
    // Half the width is taken off to centre the name on the photo: 95 - 75 = 20, so the field
    // spans 20 to 170.
    name->setPosition(PHOTO_X - NAME_WIDTH / 2.0f, 14);
    s.addChild(std::move(name));
    ChallengeParts::addPhoto(s, me, PHOTO_SCALE, PHOTO_X, PHOTO_Y);

    // Returns the added field, which the strip now owns; the score line keeps that pointer, the
    // level line drops it.
    const auto middle = [&s](const std::string& text, int y) {
        auto field = ChallengeParts::line(MIDDLE_WIDTH, MIDDLE_HEIGHT, text, MIDDLE_SIZE);
        field->setPosition(float(MIDDLE_X), float(y));
        return s.addChild(std::move(field));
    };
    middle(Language::getString("level") + ": " + std::to_string(levelId), LEVEL_Y);
    _score = middle(Language::getString("your_score") + ": " + std::to_string(score), SCORE_Y);
    _score->setName("lcw_score");

    auto label = ChallengeParts::line(PRIZE_WIDTH, PRIZE_LABEL_HEIGHT, Language::getString("lcw_level_prize"),
                                      MIDDLE_SIZE - 2);
    label->setWordWrap(true);
    label->setPosition(float(PRIZE_X), 10);
    s.addChild(std::move(label));
    // The coin goes in at x 0 because its scaled width is known only afterwards. A coin 50 wide
    // then lands at 380 + (150 - 50) / 2 = 430, the middle of the prize column.
    if (platform::Image* coin = ChallengeParts::addIcon(s, COIN, COIN_SCALE, 0, COIN_Y))
        coin->setX(float(PRIZE_X) + (float(PRIZE_WIDTH) - coin->width()) / 2);
    auto prize = ChallengeParts::line(PRIZE_WIDTH, PRIZE_SIZE + 12, prizeText(levelId), PRIZE_SIZE);
    prize->setPosition(float(PRIZE_X), float(PRIZE_Y));
    prize->setName("lcw_prize");
    _prize = s.addChild(std::move(prize));

    paragraph("lcw_description_2", DESCRIPTION_2_Y);
    paragraph("lcw_description_3", DESCRIPTION_3_Y);
    auto best = std::make_unique<BaseButton>(
        Language::getString("lcw_im_the_best"), [this] { openPicker(); }, BaseButton::SKIN_GREEN_LONG);
    best->setName("lcw_im_the_best");
    // The label keeps 8 free on both sides, hence the width less 16. The button must exist first,
    // as its own width is read here.
    best->setLabelFormat({.x = 8.0f, .width = best->width() - 16, .fontSize = 24.0f, .autoScale = true});
    _best = addWndChildCenter(std::move(best), BUTTON_Y);
}

void ChallengeLevelWindow::openPicker() {
    // The challenge window stays under the picker until the receivers have it.
    WindowHelper::show<SendRequestFriendsWindow>(
        {{"title", "challenge_friends_title"},
         {"requestType", "challenge"},
         {"users", Friends::appFriendIds()},
         {"onOnSendRequest",
          WindowParams::ValueCallback(guard([this](const nlohmann::json& iIds) { sendChallenge(iIds); }))}});
}

void ChallengeLevelWindow::sendChallenge(const nlohmann::json& internalIds) {
    // Null, an object or an empty list all end here, before any request or close, so the player
    // can open the picker again.
    if (!internalIds.is_array() || internalIds.empty()) {
        AppLog::tr("[ChallengeLevelWindow] send :: no receivers, nothing sent");
        return;
    }
    // The opener hears of it even if the window was closed while the server answered.
    const auto* given = params().get<WindowParams::Callback>("callbackOK");
    // claimClose has the say on whether this close may go ahead; when it refuses, handleClose is
    // not run a second time from here.
    const std::function<void()> close = guard([this] {
        if (claimClose()) handleClose();
    });
    // The opener's callback is copied into done, so it does not depend on this window's params
    // when the answer arrives. The window closes first, so whatever the opener shows next comes
    // after that.
    const auto done = [callback = given ? *given : WindowParams::Callback{}, close] {
        close();
        if (callback) callback();
    };
    ServerCommands::call(
        CMD_SEND, {{"to", internalIds}, {"level_id", _levelId}, {"score", _curScore}},
        [done](const nlohmann::json&) { done(); }, done);
}
