/*
 * Shows the player's own challenges one page at a time and lets each be settled. The page index
 * and the shared challenge list decide what is shown: turning a page or settling a challenge
 * changes one of them and then rebuilds the whole page. A rebuild clears the old content, brings
 * the index back into range, and adds either a notice or the challenge with its receivers, then
 * the page buttons. Everything on a page sits in one container, so disposing of that removes the
 * page, and the pointers to its parts are valid only until then.
 */
#include "UI/panels/challengepanels/MyChallengesPanel.h"

#include <functional>

#include "Match3.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/ChallengeParts.h"
#include "UI/elements/MyChallengeFriendItem.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "UI/elements/VScrollPanel.h"
#include "managers/Challenges.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "net/ServerCommands.h"
#include "netuser/User.h"
#include "utils/ConvertHelper.h"

namespace {
constexpr float PLATE_HEIGHT = 190;
constexpr float PHOTO_X = 100, PHOTO_Y = 95, PHOTO_SCALE = 2.2f;
constexpr int LINES_X = 180, LINE_WIDTH = 260, LINE_HEIGHT = 34, LINE_SIZE = 22;
constexpr int SCORE_Y = 14, LEVEL_Y = 50;
constexpr float STAKE_Y = 108, STAKE_AMOUNT_RIGHT = 50;
constexpr float STAKE_ICON_SCALE = 0.45f, WINNINGS_ICON_SCALE = 0.3f;
constexpr float WINNINGS_Y = 160;
constexpr int WINNINGS_WIDTH = 250;
constexpr int BUTTONS_RIGHT = 24, TAKE_Y = 26, TURN_OFF_Y = 102;
// The vertical layout is tight: the plate ends at 190, the receivers run from 200 to 500 and the
// page buttons start at 515. Changing one height means moving what lies below it.
constexpr int RECEIVERS_Y = 200, RECEIVERS_HEIGHT = 300, ROW_GAP = 6, TRACK_ROOM = 30;
constexpr int PAGE_BUTTONS_Y = 515, PAGE_BUTTONS_INSET = 60;
constexpr float BUTTON_LABEL_SIZE = 22;
constexpr int EMPTY_Y = 150, EMPTY_HEIGHT = 120, EMPTY_SIZE = 26;
}  // namespace

std::string MyChallengesPanel::getTitle() const {
    return Language::getString("title_my_challenges");
}

// Counts the users whose status is exactly "loose" and multiplies by the stake: 50 coins with two
// such users gives 100. A missing status compares as null and doesn't count, and without a user
// array the result is 0.
int MyChallengesPanel::winnings(const nlohmann::json& challenge) {
    int lost = 0;
    if (const nlohmann::json* users = ConvertHelper::find(challenge, "users"); users && users->is_array())
        for (const auto& u : *users)
            if (u.is_object() && u.value("status", nlohmann::json()) == "loose") ++lost;
    return ConvertHelper::getAsInt(ConvertHelper::find(challenge, "coins")) * lost;
}

// Page numbers start at 0, so with three challenges page 2 is the last (2 + 1 >= 3). An empty list
// also gives true, which keeps nextPage from moving.
bool MyChallengesPanel::pageIsLast() const {
    return _page + 1 >= int(Challenges::challengesFromMe().size());
}

void MyChallengesPanel::initTab() {
    if (_inited) return;
    _inited = true;
    updateChallenge();
}

void MyChallengesPanel::updateChallenge() {
    // The old page goes before anything is added, since the builders below overwrite the pointers
    // to its parts.
    clearPage();
    const auto& mine = Challenges::challengesFromMe();
    // The list may have shrunk since the page was shown: on page 2 with two challenges left, the
    // index falls back to 0. This has to come before the list is indexed below.
    if (_page >= int(mine.size())) _page = 0;
    _content = addChild(std::make_unique<platform::DisplayObjectContainer>());
    if (mine.empty()) {
        auto empty = ChallengeParts::line(ROW_WIDTH, EMPTY_HEIGHT,
                                          Language::getString("is_not_your_challenge"), EMPTY_SIZE);
        empty->setWordWrap(true);
        empty->setName("is_not_your_challenge");
        empty->setPosition(float(itemsDist), float(EMPTY_Y));
        _empty = _content->addChild(std::move(empty));
    } else {
        buildPage(mine[size_t(_page)]);
    }
    buildPageButtons();
}

void MyChallengesPanel::buildPage(const nlohmann::json& challenge) {
    platform::DisplayObjectContainer& page = *_content;
    auto plate = std::make_unique<platform::DisplayObjectContainer>();
    addRowBackground(*plate, BACKGROUND, PLATE_HEIGHT);
    plate->setX(float(itemsDist));
    platform::DisplayObjectContainer& p = *page.addChild(std::move(plate));

    // The user is reached through the game instance, so without one the photo is given a null
    // user.
    User* me = Match3::instance() ? &Match3::user() : nullptr;
    ChallengeParts::addPhoto(p, me, PHOTO_SCALE, PHOTO_X, PHOTO_Y);
    const auto text = [&p](const std::string& s, int y) {
        auto field = ChallengeParts::line(LINE_WIDTH, LINE_HEIGHT, s, LINE_SIZE, ChallengeParts::TEXT_COLOR,
                                          platform::HAlign::Left);
        field->setPosition(float(LINES_X), float(y));
        return p.addChild(std::move(field));
    };
    text(Language::getString("score") + ": " +
             std::to_string(ConvertHelper::getAsInt(ConvertHelper::find(challenge, "score"))),
         SCORE_Y);
    text(Language::getString("level") + ": " + Friends::idOf(challenge, "level_id"), LEVEL_Y);
    ChallengeParts::addStake(p, ConvertHelper::getAsInt(ConvertHelper::find(challenge, "coins")), COIN,
                             STAKE_ICON_SCALE, float(LINES_X) + STAKE_AMOUNT_RIGHT, STAKE_Y, LINE_SIZE + 6);
    auto won = ChallengeParts::line(
        WINNINGS_WIDTH, LINE_HEIGHT,
        Language::getString("your_winnings") + ": " + std::to_string(winnings(challenge)), LINE_SIZE,
        ChallengeParts::TEXT_COLOR, platform::HAlign::Right);
    won->setPosition(float(LINES_X), WINNINGS_Y - LINE_HEIGHT / 2.0f);
    won->setName("your_winnings");
    _winnings = p.addChild(std::move(won));
    ChallengeParts::addIcon(p, COIN, WINNINGS_ICON_SCALE, float(LINES_X + WINNINGS_WIDTH + 6), WINNINGS_Y);

    auto take =
        std::make_unique<BaseButton>(Language::getString("take"), guard([this] { settle(CMD_TAKE); }));
    take->setName("take");
    take->setLabelFormat({.fontSize = BUTTON_LABEL_SIZE});
    // Placed by the right edge, so the two buttons line up there however long their translated
    // labels make them. The width is read after the label format is set.
    take->setPosition(float(ROW_WIDTH - BUTTONS_RIGHT) - take->width(), float(TAKE_Y));
    _take = p.addChild(std::move(take));
    auto turnOff = std::make_unique<BaseButton>(
        Language::getString("turn_off"), guard([this] { settle(CMD_DELETE); }), BaseButton::SKIN_ORANGE);
    turnOff->setName("turn_off");
    turnOff->setLabelFormat({.fontSize = BUTTON_LABEL_SIZE});
    turnOff->setPosition(float(ROW_WIDTH - BUTTONS_RIGHT) - turnOff->width(), float(TURN_OFF_Y));
    _turnOff = p.addChild(std::move(turnOff));

    auto column = std::make_unique<platform::DisplayObjectContainer>();
    float y = 0;
    if (const nlohmann::json* users = ConvertHelper::find(challenge, "users"); users && users->is_array()) {
        for (const auto& entry : *users) {
            // A receiver who isn't in the friends map gets no row, though winnings still counts
            // them, so the sum can be higher than the visible rows suggest.
            const auto it = Friends::appFriendsObj().find(Friends::idOf(entry, "uid"));
            if (it == Friends::appFriendsObj().end()) continue;
            auto row = std::make_unique<MyChallengeFriendItem>(entry, it->second);
            row->setY(y);
            y += row->height() + ROW_GAP;
            _receivers.push_back(column->addChild(std::move(row)));
        }
    }
    auto scroll = std::make_unique<VScrollPanel>();
    scroll->init(std::move(column), MyChallengeFriendItem::WIDTH + TRACK_ROOM, RECEIVERS_HEIGHT);
    // The pane is a receiver row plus 30 px for the scroll handle, centred as a whole within the
    // tab's row width.
    scroll->setPosition(float(itemsDist + (ROW_WIDTH - MyChallengeFriendItem::WIDTH - TRACK_ROOM) / 2),
                        float(RECEIVERS_Y));
    _scroll = page.addChild(std::move(scroll));
}

void MyChallengesPanel::buildPageButtons() {
    const auto pageButton = [this](const char* key, void (MyChallengesPanel::*step)(), bool enabled) {
        auto button =
            std::make_unique<BaseButton>(Language::getString(key), guard([this, step] { (this->*step)(); }),
                                         BaseButton::SKIN_DEFAULT, "", PAGE_SOUND);
        button->setName(key);
        // Read at the button's reduced size as the other labels read at theirs.
        button->setLabelFormat({.fontSize = BUTTON_LABEL_SIZE / PAGE_BUTTON_SCALE});
        // The label size was divided by this scale beforehand: 22 / 0.7 is about 31.4, which
        // shrinks back to 22 on screen.
        button->setScale(PAGE_BUTTON_SCALE);
        if (!enabled) {
            // The state changes the look and the touch flag stops the presses; prevPage and
            // nextPage check the limits again themselves.
            button->setButtonState(BaseButton::State::Disabled);
            button->setTouchable(false);
        }
        button->setY(float(PAGE_BUTTONS_Y));
        return _content->addChild(std::move(button));
    };
    // With no challenges pageIsFirst depends only on the index, so the empty case is tested on its
    // own and disables both buttons.
    const bool none = Challenges::challengesFromMe().empty();
    _prev = pageButton("prev_page", &MyChallengesPanel::prevPage, !none && !pageIsFirst());
    _next = pageButton("next_page", &MyChallengesPanel::nextPage, !none && !pageIsLast());
    _prev->setX(float(itemsDist + PAGE_BUTTONS_INSET));
    _next->setX(float(itemsDist + ROW_WIDTH - PAGE_BUTTONS_INSET) - _next->width());
}

void MyChallengesPanel::prevPage() {
    if (pageIsFirst()) return;
    --_page;
    updateChallenge();
}

void MyChallengesPanel::nextPage() {
    if (pageIsLast()) return;
    ++_page;
    updateChallenge();
}

void MyChallengesPanel::settle(const char* cmd) {
    const auto& mine = Challenges::challengesFromMe();
    if (_page >= int(mine.size())) return;
    // Both forms of the id are taken now, because the page or the list may have changed when the
    // answer comes. The string finds the entry in the local list, while the raw JSON value goes to
    // the server in the type it arrived in.
    const std::string id = Friends::idOf(mine[size_t(_page)], "challenge_id");
    const nlohmann::json sent = mine[size_t(_page)].value("challenge_id", nlohmann::json());
    // The list changes on the answer even when the window has gone by then; the page only if it is there.
    const std::function<void()> page = guard([this] {
        // Back to the first page, since the index of the settled challenge now belongs to another
        // one or to none.
        _page = 0;
        updateChallenge();
    });
    const auto done = [id, page] {
        // The entry is deleted before the rebuild, which reads the list again and would otherwise
        // still show it.
        Challenges::deleteMyChallenge(id);
        page();
    };
    // The same handler is passed for success and for failure.
    ServerCommands::call(
        cmd, {{"challenge_id", sent}}, [done](const nlohmann::json&) { done(); }, done);
}

// Drops the borrowed pointers before disposing of the container that owns their targets. It does
// nothing harmful on the first build, when there is no container yet.
void MyChallengesPanel::clearPage() {
    _receivers.clear();
    _empty = _winnings = nullptr;
    _prev = _next = _take = _turnOff = nullptr;
    _scroll = nullptr;
    if (_content) _content->dispose();
    _content = nullptr;
}

// Only forgets the pointers; the content is a child of this panel and is left to the base class.
void MyChallengesPanel::onDispose() {
    _receivers.clear();
    _content = nullptr;
    _scroll = nullptr;
    _empty = _winnings = nullptr;
    _prev = _next = _take = _turnOff = nullptr;
    BaseWindowTab::onDispose();
}
