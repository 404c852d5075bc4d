#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "UI/Lobby.h"
#include "UI/elements/ActiveChallengeItem.h"
#include "UI/elements/ChallengeLobbyButton.h"
#include "UI/elements/ChallengeScoreProgress.h"
#include "UI/elements/MyChallengeFriendItem.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/panels/RequestFriendsPanel.h"
#include "UI/panels/challengepanels/ActiveChallengesPanel.h"
#include "UI/panels/challengepanels/MyChallengesPanel.h"
#include "UI/window/ChallengeLevelWindow.h"
#include "UI/window/ChallengeResult.h"
#include "UI/window/ChallengesWindow.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "UI/window/WinPopupWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "managers/Atlases.h"
#include "managers/Challenges.h"
#include "managers/Episodes.h"
#include "managers/Friends.h"
#include "net/CommandRecorder.h"
#include "net/social/SNConnection.h"
#include "netuser/Friend.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "support/LevelFixture.h"
#include "support/SocialFriends.h"

namespace {

using json = nlohmann::json;
using Strings = std::vector<std::string>;

// A signed-in network that sends every request at once to the friends asked, or to the ones it is
// told to report.
struct SendingConnector : ISNConnection {
    std::vector<IdList> sent;
    std::optional<IdList> reportTo;
    void connect(Callback, Callback, Callback) override {}
    void sendRequest(const std::string&, const IdList& ids, const std::string&, OnAnswer onOk, OnAnswer,
                     Callback) override {
        sent.push_back(ids);
        if (onOk) onOk({{"to", reportTo ? *reportTo : ids}});
    }
    void sendNoticeOnWall(const json&, const std::string&, OnAnswer, OnAnswer, Callback) override {}
    std::string groupID() const override { return "group"; }
    bool isLoaded() const override { return true; }
    void logout(Callback callback) override {
        if (callback) callback();
    }
};

// The player's friends on the game server: "s" + the social id.
const std::vector<std::pair<const char*, const char*>> FRIENDS = {
    {"1", "Olga"}, {"2", "Pavel"}, {"3", "Ivan"}, {"4", "Maria"}};

// Three challenges to the player (one from a stranger, two on level 2) and three of the player's.
json listAnswer(bool canTry = true) {
    const auto mine = [](int id, int level, int score, int coins, const char* user, int theirs,
                         const char* status) {
        return json{{"challenge_id", id}, {"level_id", level},      {"score", score},  {"coins", coins},
                    {"user_id", user},    {"winner_score", theirs}, {"status", status}};
    };
    return {{"challenges_to_me",
             {{{"id", 71}, {"level_id", 2}, {"user_id", "s1"}, {"score", 1200}, {"coins", 10}},
              {{"id", 72}, {"level_id", 3}, {"user_id", "s9"}, {"score", 800}, {"coins", 5}},
              {{"id", 73}, {"level_id", 2}, {"user_id", "s2"}, {"score", 900}, {"coins", 5}}}},
            {"challenges_from_me",
             {mine(501, 1, 3000, 10, "s1", 2000, "loose"), mine(501, 1, 3000, 10, "s2", 1500, "loose"),
              mine(501, 1, 3000, 10, "s3", 3500, "win"), mine(501, 1, 3000, 10, "s4", 0, ""),
              mine(502, 4, 2000, 5, "s1", 0, ""), mine(503, 5, 2500, 20, "s2", 2600, "win")}},
            {"can_try", canTry ? 1 : 0},
            {"can_send", 1}};
}

// The challenges window and the two windows around a won challenge, in the whole game on the data
// pack: the lobby reached offline, then a social network with four friends, and a game server that
// keeps every command for the test to answer.
class ChallengesWindowTest : public LevelFixture {
  protected:
    void TearDown() override {
        ServerCommands::install(nullptr);
        LevelFixture::TearDown();
    }
    void bootSignedIn(int width = 640, int height = 960) {
        ASSERT_NO_FATAL_FAILURE(boot(width, height));
        network = std::make_shared<SendingConnector>();
        SNConnection::setFactory([this](const std::string&) { return network; });
        SNConnection::create(SNConnection::PLATFORM_FB);
        json confirmed = json::array();
        for (const auto& [id, name] : FRIENDS) {
            addAppFriend(id, name, "Test");
            confirmed.push_back({{"id", id}, {"internal_id", std::string("s") + id}});
        }
        Friends::updateFriends(confirmed);
        ASSERT_EQ(Friends::appFriends().size(), FRIENDS.size());
        server = CommandRecorder::install();
    }
    std::vector<size_t> callsOf(const std::string& cmd) const {
        std::vector<size_t> out;
        for (size_t i = 0; i < server->calls.size(); ++i)
            if (server->calls[i].cmd == cmd) out.push_back(i);
        return out;
    }
    // The last call of the command, answered.
    void answerLast(const std::string& cmd, const json& answer = json::object()) {
        const auto calls = callsOf(cmd);
        ASSERT_FALSE(calls.empty()) << cmd;
        server->answer(calls.back(), answer);
    }
    // Opens the window from the lobby's button and lets it slide in.
    ChallengesWindow* openFromLobby() {
        driver->tap(Lobby::instance()->btnChallenges());
        driver->stepMs(600);
        return ChallengesWindow::instance();
    }
    // Opened and its reload answered with the list.
    ChallengesWindow* openWithList(const json& list = listAnswer()) {
        ChallengesWindow* w = openFromLobby();
        if (w && !callsOf(Challenges::CMD_LIST).empty()) answerLast(Challenges::CMD_LIST, list);
        return w;
    }
    void closeWindow() {
        WindowHelper::closeAll();
        driver->stepMs(600);
    }
    ActiveChallengesPanel* active() const {
        return dynamic_cast<ActiveChallengesPanel*>(
            ChallengesWindow::instance()->getPanel(ChallengesWindow::TAB_ACTIVE));
    }
    MyChallengesPanel* mine() const {
        return dynamic_cast<MyChallengesPanel*>(
            ChallengesWindow::instance()->getPanel(ChallengesWindow::TAB_MY));
    }
    MyChallengesPanel& myTab() {
        driver->tap(driver->find(ChallengesWindow::TAB_MY));
        driver->stepFrames(2);
        return *mine();
    }
    static std::shared_ptr<LevelInfoData> wrapper(int id) {
        auto loaded = LevelInfoData::load(packLevel(id), 0);
        return loaded.level;
    }
    static Strings ids(const std::vector<ActiveChallengeItem*>& items) {
        Strings out;
        for (auto* i : items) out.push_back(Friends::idOf(i->challenge(), "id"));
        return out;
    }
    static bool inert(BaseButton* b) {
        return b && !b->touchable() && b->state() == BaseButton::State::Disabled;
    }
    void snapshot(const std::string& name) {
        EXPECT_TRUE(driver->snapshot((shots() / (name + ".png")).string()));
    }

    std::shared_ptr<SendingConnector> network;
    std::shared_ptr<CommandRecorder> server;
};

}  // namespace

// The hold is the game's, not the window's: the first opening asks, openings within ten seconds of
// its answer do not, one after does; the start-up's own load holds nothing, and an answer that comes
// after the window has closed is stored and holds as well.
TEST_F(ChallengesWindowTest, TheWindowAsksForTheListAtMostOnceInTenSecondsOfItsAnswer) {
    ASSERT_NO_FATAL_FAILURE(bootSignedIn());
    Challenges::load();  // as the sign-in does
    answerLast(Challenges::CMD_LIST, listAnswer());
    EXPECT_FALSE(ChallengesWindow::reloadHeld());

    ASSERT_TRUE(openWithList());
    EXPECT_EQ(callsOf(Challenges::CMD_LIST).size(), 2u);
    EXPECT_EQ(ChallengesWindow::instance()->activeTab()->name(), ChallengesWindow::TAB_ACTIVE);
    closeWindow();
    driver->stepMs(8000);
    ASSERT_TRUE(openFromLobby());
    EXPECT_EQ(callsOf(Challenges::CMD_LIST).size(), 2u) << "held";
    closeWindow();
    driver->stepMs(2000);
    ASSERT_TRUE(openFromLobby());
    EXPECT_EQ(callsOf(Challenges::CMD_LIST).size(), 3u) << "released";

    // Closed before the answer: the list is stored, the hold armed, no panel touched.
    closeWindow();
    ASSERT_EQ(ChallengesWindow::instance(), nullptr);
    answerLast(Challenges::CMD_LIST, listAnswer(false));
    EXPECT_FALSE(Challenges::canTry());
    EXPECT_TRUE(ChallengesWindow::reloadHeld());
    ASSERT_TRUE(openFromLobby());
    EXPECT_EQ(callsOf(Challenges::CMD_LIST).size(), 3u);
}

// One row per challenge whose sender is a friend, in the list's order, with the sender, the score to
// beat, the level and the stake; Start only while a try is allowed.
TEST_F(ChallengesWindowTest, TheActiveTabListsTheFriendsChallengesWithStartWhileATryIsAllowed) {
    ASSERT_NO_FATAL_FAILURE(bootSignedIn());
    for (const bool canTry : {true, false}) {
        SCOPED_TRACE(canTry ? "can try" : "cannot try");
        ASSERT_TRUE(openWithList(listAnswer(canTry)));
        EXPECT_EQ(ChallengesWindow::instance()->title()->text(), "Challenges from friends");
        const auto& rows = active()->items();
        ASSERT_EQ(ids(rows), (Strings{"71", "73"}));
        EXPECT_EQ(rows[0]->sender()->firstName(), "Olga");
        EXPECT_EQ(rows[0]->scoreText()->text(), "Score: 1200");
        EXPECT_EQ(rows[0]->stakeText()->text(), "10");
        for (ActiveChallengeItem* row : rows) {
            BaseButton* play = row->playButton();
            EXPECT_EQ(play->labelField()->text(), canTry ? "Start" : Language::getString("bonus_moves_wait"));
            EXPECT_EQ(inert(play), !canTry);
        }
        if (canTry) snapshot("challenges_active_640x960");
        closeWindow();
        driver->stepMs(11000);
    }
}

TEST_F(ChallengesWindowTest, MyTabShowsTheWinningsAndEachReceiversResult) {
    ASSERT_NO_FATAL_FAILURE(bootSignedIn());
    ASSERT_TRUE(openWithList());
    MyChallengesPanel& tab = myTab();
    EXPECT_EQ(ChallengesWindow::instance()->title()->text(), "My challenges");
    EXPECT_EQ(tab.winningsText()->text(), "Your winnings: 20");
    struct Row {
        const char* friendId;
        const char* score;
        uint32_t color;
        const char* arrow;  // empty: none
    } const expected[] = {{"1", "2000", 0xAA0000, "red_arrow_down"},
                          {"2", "1500", 0xAA0000, "red_arrow_down"},
                          {"3", "3500", 0x00AA00, "green_arrow_up"},
                          {"4", "0", 0x222222, ""}};
    ASSERT_EQ(tab.receivers().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const MyChallengeFriendItem& row = *tab.receivers()[i];
        EXPECT_EQ(row.receiver()->userId(), expected[i].friendId);
        EXPECT_EQ(row.scoreText()->text(), expected[i].score);
        EXPECT_EQ(row.scoreText()->color(), expected[i].color);
        EXPECT_EQ(row.arrow() ? row.arrow()->name() : "", expected[i].arrow);
    }
    EXPECT_TRUE(inert(tab.prevButton()));
    EXPECT_FALSE(inert(tab.nextButton()));
    snapshot("challenges_mine_640x960");
}

// Paging, switching off the last page and taking every challenge; each ends the challenge on any
// answer and shows the first page again. An answer after the window closed touches nothing gone.
TEST_F(ChallengesWindowTest, TakeAndTurnOffEndTheChallengeAndShowTheFirstPage) {
    ASSERT_NO_FATAL_FAILURE(bootSignedIn());
    ASSERT_TRUE(openWithList());
    MyChallengesPanel* tab = &myTab();
    for (int i = 0; i < 2; ++i) {
        driver->tap(tab->nextButton());
        driver->stepFrames(2);
    }
    EXPECT_EQ(tab->page(), 2);
    EXPECT_TRUE(inert(tab->nextButton()));
    EXPECT_FALSE(inert(tab->prevButton()));
    EXPECT_TRUE(
        std::ranges::any_of(fake->plays(), [](const auto& p) { return p.name == "ClickComicsNext"; }));

    driver->tap(driver->find("turn_off"));
    const auto deletes = callsOf(MyChallengesPanel::CMD_DELETE);
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(server->calls[deletes[0]].params, json({{"challenge_id", 503}}));
    EXPECT_TRUE(server->calls[deletes[0]].blockScreen);
    server->answer(deletes[0], json::object());
    driver->stepFrames(2);
    EXPECT_EQ(Challenges::challengesFromMe().size(), 2u);
    EXPECT_EQ(tab->page(), 0);
    EXPECT_TRUE(inert(tab->prevButton()));
    EXPECT_FALSE(inert(tab->nextButton()));

    for (const int id : {501, 502}) {
        driver->tap(driver->find("take"));
        answerLast(MyChallengesPanel::CMD_TAKE);
        EXPECT_EQ(server->calls[callsOf(MyChallengesPanel::CMD_TAKE).back()].params,
                  json({{"challenge_id", id}}));
        driver->stepFrames(2);
    }
    ASSERT_NE(tab->emptyText(), nullptr);
    EXPECT_EQ(tab->emptyText()->text(), Language::getString("is_not_your_challenge"));
    EXPECT_TRUE(inert(tab->prevButton()));
    EXPECT_TRUE(inert(tab->nextButton()));
    EXPECT_EQ(driver->find("take"), nullptr);
    closeWindow();

    // The list again; a take answered once the window has gone only ends the challenge.
    driver->stepMs(11000);
    ASSERT_TRUE(openWithList());
    tab = &myTab();
    driver->tap(driver->find("take"));
    closeWindow();
    answerLast(MyChallengesPanel::CMD_TAKE);
    EXPECT_EQ(Challenges::challengesFromMe().size(), 2u);
}

// Start sends the challenge's own id without a blocker of the client's, behind the transition
// loader; on the answer no try is left, the level screen plays the challenge and the window is gone.
TEST_F(ChallengesWindowTest, StartPlaysTheChallengesLevelAndLeavesNoWindow) {
    ASSERT_NO_FATAL_FAILURE(bootSignedIn());
    ASSERT_TRUE(openWithList());
    int updates = 0;
    const auto sub =
        User::dispatcher().add(UserEvent::CHALLENGE_UPDATE, [&updates](const UserEvent&) { ++updates; });
    ActiveChallengeItem* second = active()->items()[1];
    driver->tap(second->playButton());
    EXPECT_FALSE(second->playButton()->touchable());
    ASSERT_TRUE(stepUntil([this] { return !callsOf("challenge/start").empty(); }, 120));
    const auto& start = server->calls[callsOf("challenge/start")[0]];
    EXPECT_EQ(start.params, json({{"id", 73}}));
    EXPECT_FALSE(start.blockScreen);
    EXPECT_TRUE(InGameLoaderAnimation::registered());
    EXPECT_TRUE(Challenges::canTry());

    answerLast("challenge/start");
    EXPECT_FALSE(Challenges::canTry());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(ChallengesWindow::instance(), nullptr);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenGame(); }, 300));
    ASSERT_TRUE(MainGame::instance());
    EXPECT_TRUE(MainGame::instance()->isChallenge());
    EXPECT_EQ(MainGame::instance()->levelId(), 2);
    EXPECT_TRUE(callsOf("level/start").empty());
}

// A challenge on a level the level list lacks starts nothing: a log line, nothing sent, no loader,
// the window stays.
TEST_F(ChallengesWindowTest, AChallengeOnALevelWithoutARecordStartsNothing) {
    ASSERT_NO_FATAL_FAILURE(bootSignedIn());
    json list = listAnswer();
    list["challenges_to_me"] = {
        {{"id", 80}, {"level_id", 999}, {"user_id", "s3"}, {"score", 10}, {"coins", 5}}};
    ASSERT_TRUE(openWithList(list));
    ASSERT_EQ(active()->items().size(), 1u);
    driver->tap(active()->items()[0]->playButton());
    driver->stepMs(500);
    EXPECT_TRUE(callsOf("challenge/start").empty());
    EXPECT_FALSE(InGameLoaderAnimation::registered());
    EXPECT_TRUE(ChallengesWindow::instance());
    EXPECT_TRUE(MainView::instance()->isScreenLobby());
    EXPECT_TRUE(logHas("no record of level 999"));
}

// "I'm the best" opens the picker with every friend chosen; the receivers' server ids go out in one
// "challenge/send", then the window closes and tells its opener once. A network that reports no
// receiver sends nothing and the window stays.
TEST_F(ChallengesWindowTest, TheChallengeGoesToTheChosenFriendsInOneCommand) {
    ASSERT_NO_FATAL_FAILURE(bootSignedIn());
    for (const bool anyone : {false, true}) {
        SCOPED_TRACE(anyone ? "to three" : "to nobody");
        int sent = 0;
        network->reportTo = anyone ? std::optional<Strings>{} : Strings{};
        WindowHelper::show<ChallengeLevelWindow>(
            {{"curScore", 4321}, {"levelData", wrapper(2)}, {"callbackOK", [&sent] { ++sent; }}});
        driver->stepMs(600);
        driver->tap(driver->find("lcw_im_the_best"));
        driver->stepMs(600);
        auto* picker = dynamic_cast<SendRequestFriendsWindow*>(WindowHelper::getActiveWindow());
        ASSERT_TRUE(picker);
        // Maria is not asked this time.
        Friends::getFiendByID("4")->setChecked(false);
        driver->tap(driver->find("send"));
        driver->stepMs(600);
        ASSERT_EQ(network->sent.size(), anyone ? 2u : 1u);
        EXPECT_EQ(network->sent.back(), (Strings{"1", "2", "3"}));
        if (!anyone) {
            EXPECT_TRUE(callsOf(ChallengeLevelWindow::CMD_SEND).empty());
            EXPECT_TRUE(WindowHelper::isWndShown<ChallengeLevelWindow>());
            EXPECT_EQ(sent, 0);
            closeWindow();
            continue;
        }
        const auto sends = callsOf(ChallengeLevelWindow::CMD_SEND);
        ASSERT_EQ(sends.size(), 1u);
        EXPECT_EQ(server->calls[sends[0]].params,
                  json({{"to", {"s1", "s2", "s3"}}, {"level_id", 2}, {"score", 4321}}));
        EXPECT_TRUE(WindowHelper::isWndShown<ChallengeLevelWindow>());
        server->answer(sends[0], json::object());
        EXPECT_EQ(sent, 1);
        driver->stepMs(600);
        EXPECT_FALSE(WindowHelper::isWndShown<ChallengeLevelWindow>());
        EXPECT_EQ(sent, 1);
    }
}

// Dared from the win window, the friends have the challenge and the window's button waits for the
// next list.
TEST_F(ChallengesWindowTest, AChallengeSentFromTheWinWindowLeavesItsButtonWaiting) {
    ASSERT_NO_FATAL_FAILURE(bootSignedIn());
    Challenges::update(listAnswer());
    ASSERT_TRUE(Challenges::canSend());
    auto* win = WindowHelper::show<WinPopupWindow>({{"curScore", 2500}, {"levelData", wrapper(2)}});
    driver->stepMs(600);
    ASSERT_TRUE(win);
    for (const char* control : {"win_challenge", "lcw_im_the_best", "send"}) {
        SCOPED_TRACE(control);
        ASSERT_NE(driver->find(control), nullptr);
        driver->tap(driver->find(control));
        driver->stepMs(600);
    }
    const auto sends = callsOf(ChallengeLevelWindow::CMD_SEND);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(server->calls[sends[0]].params.value("score", json()), 2500);
    server->answer(sends[0], json::object());
    driver->stepMs(600);
    EXPECT_FALSE(WindowHelper::isWndShown<ChallengeLevelWindow>());
    ASSERT_EQ(WindowHelper::getActiveWindow(), win);
    EXPECT_EQ(win->challengeButton()->labelField()->text(), Language::getString("bonus_moves_wait"));
    EXPECT_TRUE(inert(win->challengeButton()));
    EXPECT_FALSE(Challenges::canSend());
}

TEST_F(ChallengesWindowTest, ThePrizeIsTheEpisodesChallengeCoinsElseFive) {
    ASSERT_NO_FATAL_FAILURE(bootSignedIn());
    struct Case {
        json episode;
        const char* prize;
    } const cases[] = {{{{"episode", 1}, {"min", 1}, {"max", 5}, {"challenge_coins", 15}}, "15"},
                       {{{"episode", 1}, {"min", 1}, {"max", 5}, {"challenge_coins", "25"}}, "25"},
                       {{{"episode", 1}, {"min", 1}, {"max", 5}}, "5"},
                       {{{"episode", 1}, {"min", 1}, {"max", 5}, {"challenge_coins", nullptr}}, "5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.episode.dump());
        Episodes::updateEpisodes(json::array({c.episode}));
        auto* w = WindowHelper::show<ChallengeLevelWindow>({{"curScore", 777}, {"levelData", wrapper(2)}});
        driver->stepMs(600);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->prizeField()->text(), c.prize);
        EXPECT_EQ(w->scoreField()->text(), "Your score: 777");
        if (c.prize == std::string("15")) snapshot("challenge_level_window_640x960");
        closeWindow();
    }
}

// The bars' lengths in tenths: the higher score fills its bar, the lower takes its share less one.
TEST_F(ChallengesWindowTest, TheResultsBarsRiseOnceTheWindowHasSlidIn) {
    ASSERT_NO_FATAL_FAILURE(bootSignedIn());
    struct Case {
        int mine, theirs;
        int myTenths, theirTenths;
        bool myStarEmpty, theirStarEmpty;
    } const cases[] = {{1000, 750, 10, 6, false, true},
                       {750, 1000, 6, 10, true, false},
                       {500, 500, 10, 10, false, false},
                       {9, 5, 10, 0, false, true},
                       {100, 0, 10, -1, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mine) + " against " + std::to_string(c.theirs));
        EXPECT_EQ(ChallengeResult::barTenths(c.mine, c.theirs), std::make_pair(c.myTenths, c.theirTenths));
        json list = listAnswer();
        list["challenges_to_me"][0]["score"] = c.theirs;
        Challenges::update(list);
        int closed = 0;
        auto* w = WindowHelper::show<ChallengeResult>(
            {{"curScore", c.mine}, {"levelData", wrapper(2)}, {"onClose", [&closed] { ++closed; }}});
        ASSERT_TRUE(w);
        // The first of the two challenges on the level.
        EXPECT_EQ(Friends::idOf(w->challenge(), "id"), "71");
        EXPECT_EQ(w->theirScoreText()->text(), std::to_string(c.theirs));
        EXPECT_EQ(w->stakeText()->text(), "10");
        driver->stepMs(380);
        EXPECT_EQ(w->myBar()->fillEnd(), 0);
        EXPECT_EQ(w->myBar()->star(), nullptr);
        driver->stepMs(600);
        for (auto [bar, tenths, empty] : {std::tuple{w->myBar(), c.myTenths, c.myStarEmpty},
                                          std::tuple{w->theirBar(), c.theirTenths, c.theirStarEmpty}}) {
            EXPECT_EQ(bar->tenths(), tenths);
            // progress_bar_fill is 215 wide: 21 pixels a tenth, less 3 at the end.
            EXPECT_FLOAT_EQ(bar->fillEnd(), tenths > 0 ? float(21 * tenths - 3) : 0.0f);
            ASSERT_TRUE(bar->star());
            EXPECT_EQ(bar->star()->name(), empty ? "small_star_empty_icon" : "small_star_fill_icon");
            EXPECT_FLOAT_EQ(bar->star()->x(), tenths >= 2 ? float(21 * tenths - 3 + 10) : 30.0f);
        }
        if (c.mine == 1000) snapshot("challenge_result_640x960");
        driver->tap(w->okButton());
        EXPECT_EQ(closed, 1);
        driver->stepMs(600);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(WindowHelper::isWndShown<ChallengeResult>());
    }
}

// No challenge left on the level (a reload during the play dropped it), or one from a stranger: the
// player's side and an empty one; closing still hands the lobby back, by any way out.
TEST_F(ChallengesWindowTest, AResultWithoutItsChallengeOrChallengerStillCloses) {
    ASSERT_NO_FATAL_FAILURE(bootSignedIn());
    json stranger = listAnswer();
    stranger["challenges_to_me"] = {
        {{"id", 72}, {"level_id", 2}, {"user_id", "s9"}, {"score", 800}, {"coins", 5}}};
    struct Case {
        const char* name;
        json list;
        bool backKey;
    } const cases[] = {{"no challenge", json::object(), false}, {"a stranger's", stranger, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Challenges::update(c.list);
        int closed = 0;
        auto* w = WindowHelper::show<ChallengeResult>(
            {{"curScore", 640}, {"levelData", wrapper(2)}, {"onClose", [&closed] { ++closed; }}});
        ASSERT_TRUE(w);
        EXPECT_EQ(w->challenger(), nullptr);
        EXPECT_EQ(w->theirScoreText()->text(), "0");
        EXPECT_EQ(w->stakeText()->text(), "0");
        driver->stepMs(1000);
        EXPECT_EQ(w->myBar()->tenths(), 10);
        EXPECT_EQ(w->theirBar()->tenths(), -1);
        if (c.backKey)
            driver->back();
        else
            driver->tap(w->closeButton());
        driver->stepMs(600);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(WindowHelper::isWndShown<ChallengeResult>());
    }
}

// The windows turned wide: everything on the screen, for the eye.
TEST_F(ChallengesWindowTest, TheWindowsFitAWideScreen) {
    ASSERT_NO_FATAL_FAILURE(bootSignedIn(960, 640));
    const auto inside = [this](BaseWindow* w) {
        const platform::Rect body = w->res()->bounds(nullptr);
        EXPECT_GE(body.y, 0);
        EXPECT_LE(body.y + body.height, float(driver->stage().stageHeight()));
        EXPECT_GE(body.x, 0);
        EXPECT_LE(body.x + body.width, float(driver->stage().stageWidth()));
    };
    ASSERT_TRUE(openWithList());
    inside(ChallengesWindow::instance());
    snapshot("challenges_active_960x640");
    myTab();
    snapshot("challenges_mine_960x640");
    closeWindow();
    Episodes::updateEpisodes(
        json::array({{{"episode", 1}, {"min", 1}, {"max", 5}, {"challenge_coins", 15}}}));
    WindowHelper::show<ChallengeLevelWindow>({{"curScore", 4321}, {"levelData", wrapper(2)}});
    driver->stepMs(600);
    inside(WindowHelper::getActiveWindow());
    snapshot("challenge_level_window_960x640");
    closeWindow();
    WindowHelper::show<ChallengeResult>({{"curScore", 1000}, {"levelData", wrapper(2)}});
    driver->stepMs(1200);
    inside(WindowHelper::getActiveWindow());
    snapshot("challenge_result_960x640");
}

// A Start answered once the window has gone still plays: the server has counted the try, and nothing
// of the window is touched.
TEST_F(ChallengesWindowTest, AStartAnsweredAfterTheWindowClosedStillPlays) {
    ASSERT_NO_FATAL_FAILURE(bootSignedIn());
    ASSERT_TRUE(openWithList());
    driver->tap(active()->items()[0]->playButton());
    ASSERT_TRUE(stepUntil([this] { return !callsOf("challenge/start").empty(); }, 120));
    closeWindow();
    ASSERT_EQ(ChallengesWindow::instance(), nullptr);
    answerLast("challenge/start");
    EXPECT_FALSE(Challenges::canTry());
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenGame(); }, 300));
    EXPECT_TRUE(MainGame::instance()->isChallenge());
}

TEST_F(ChallengesWindowTest, TheWindowsReadInRussian) {
    ASSERT_NO_FATAL_FAILURE(bootSignedIn());
    Language::setNewLanguage(Language::LANG_RU);
    Atlases::updateLanguage();
    const auto texts = [](const BaseWindow* w) {
        std::vector<std::string> out;
        const std::function<void(const platform::DisplayObject*)> collect =
            [&](const platform::DisplayObject* v) {
                if (const auto* field = dynamic_cast<const platform::TextField*>(v);
                    field && field->visible())
                    out.push_back(field->text());
                if (const auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(v))
                    for (int i = 0; i < c->numChildren(); ++i) collect(c->childAt(i));
            };
        collect(w);
        return out;
    };
    const auto noKeys = [&texts](const BaseWindow* w, const char* expected) {
        const auto shown = texts(w);
        EXPECT_GE(shown.size(), 5u);
        for (const std::string& t : shown) EXPECT_EQ(t.find('{'), std::string::npos) << t;
        EXPECT_TRUE(std::ranges::find(shown, std::string(expected)) != shown.end()) << expected;
    };
    ASSERT_TRUE(openWithList());
    noKeys(ChallengesWindow::instance(), "Вызовы от друзей");
    myTab();
    noKeys(ChallengesWindow::instance(), "Ваш выигрыш: 20");
    snapshot("challenges_mine_ru_640x960");
    closeWindow();
    WindowHelper::show<ChallengeLevelWindow>({{"curScore", 4321}, {"levelData", wrapper(2)}});
    driver->stepMs(600);
    noKeys(WindowHelper::getActiveWindow(), "Я лучший!");
    snapshot("challenge_level_window_ru_640x960");
    closeWindow();
    WindowHelper::show<ChallengeResult>({{"curScore", 1000}, {"levelData", wrapper(2)}});
    driver->stepMs(1200);
    noKeys(WindowHelper::getActiveWindow(), "Итоги вызова");
}
