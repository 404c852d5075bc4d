#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "UI/LevelComplete.h"
#include "UI/Lobby.h"
#include "UI/Map.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/UserPhotoFrame.h"
#include "UI/elements/friendelements/ScoreBeatenUser.h"
#include "UI/panels/SideFriendsPanel.h"
#include "UI/window/ChallengeLevelWindow.h"
#include "UI/window/FriendPassedWindow.h"
#include "UI/window/LevelInfoWindow.h"
#include "UI/window/ScoreBeatenWindow.h"
#include "UI/window/WinPopupWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/MainGame.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "managers/Challenges.h"
#include "managers/Levels.h"
#include "net/support/LoopbackGameServer.h"
#include "netuser/Friend.h"
#include "platform/text/TextField.h"
#include "support/VkGameFixture.h"

namespace {

template <class W>
W* shown() {
    return dynamic_cast<W*>(WindowHelper::getActiveWindow());
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Signed in to VK against a game server: the player (Ann) on level 1 of the tests' level set, her app
// friends F1 on level 1 and F2 on level 4, whose scores each test sets.
class AfterWinFriendsTest : public VkGameFixture {
  protected:
    void SetUp() override {
        VkGameFixture::SetUp();
        if (!IsSkipped()) makeApp({"atlases", "xml_atlases", "gui_mobile", "fnt", "sounds"});
    }
    void bootInLobby(int width = 640, int height = 960) {
        ASSERT_TRUE(server.running());
        const json common = {
            {"episodes", json::parse(readFile(kFixtureEpisodesFile))},
            {"friends",
             {{{"id", "1"}, {"internal_id", "i1"}, {"level", 1}, {"levels_completed", json::array()}},
              {{"id", "2"}, {"internal_id", "i2"}, {"level", 4}, {"levels_completed", json::array()}}}},
            {"gifts_to_me", json::array()},
            {"gifts_from_me", json::array()},
            {"helpers_unlock_episode", json::array()},
            {"user", {{"external_id", "77"}, {"level", 1}, {"coins", 20}}}};
        server.inject("me/common", {LoopbackGameServer::Fault::Reply, 0, common.dump()});
        server.inject("level/list", {LoopbackGameServer::Fault::Reply, 0, readFile(kFixtureLevelsFile)});
        FakeServer::saveUserDB(
            {{"external_id", "77"}, {"platform", "vk"}, {"name", "Ann Lee"}, {"level", 1}});
        storeNetwork("vk", false);
        LocalConnection::saveData(LocalConnection::IS_FIRST_CONNECTED, true);  // the reward was had
        start(app.path(), width, height);
        ASSERT_NE(vk(), nullptr);
        Connection::setHost(server.host(), true);
        ASSERT_TRUE(stepUntilAnswered(settledInLobby)) << AppLog::text();
        driver->stepFrames(100);
        ASSERT_EQ(Match3::user().level(), 1);
        ASSERT_EQ(Friends::appFriends().size(), 2u);
    }
    // A friend's best score on a level; 0 takes it away.
    static void setFriendScore(const std::string& id, int level, int score) {
        json done = json::array();
        if (score > 0) done.push_back({{"level_id", level}, {"score", score}});
        Friends::appFriendsObj().at(id)->loadFromObject({{"levels_completed", done}});
    }
    // The wrapper of a level of the list with a result of the player's, written into the list's own
    // record as the level screen does.
    static std::shared_ptr<LevelInfoData> levelWith(int id, int best, int prevBest) {
        auto record = Levels::getLevelsByID(id);
        (*record)["complete"] = {{"score", best}, {"stars", 2}, {"prevScore", prevBest}};
        auto loaded = LevelInfoData::load(record, 0);
        EXPECT_TRUE(loaded.level) << loaded.error;
        return loaded.level;
    }
    template <class W>
    W* opened(int frames = 240) {
        if (!stepUntilAnswered([] { return windowOpen(shown<W>()); }, frames * 20)) return nullptr;
        return shown<W>();
    }
    static bool windowOpen(const BaseWindow* w) {
        return w && w->windowState() == BaseWindow::WindowState::Open;
    }
    // The win window alone, without prizes, settled.
    WinPopupWindow* openWinWindow(const std::shared_ptr<LevelInfoData>& level, int runScore,
                                  std::function<void()> onClose) {
        WindowHelper::show<WinPopupWindow>({{"curScore", runScore},
                                            {"levelData", level},
                                            {"chestWins", json::array()},
                                            {"onClose", std::move(onClose)}});
        return opened<WinPopupWindow>();
    }
    void snapshot(const std::string& name) {
        const auto dir = std::filesystem::path(MATCH3_BINARY_DIR) / "snapshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(driver->snapshot((dir / (name + ".png")).string()));
    }
    // Plays level 1 and wins it with the score.
    void winLevelOne(int score) {
        view().startUserLevel(Levels::getLevelsByID(1), 0);
        ASSERT_TRUE(stepUntilAnswered([] {
            return MainView::instance()->isScreenGame() && MainGame::instance();
        })) << AppLog::text();
        ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 600));
        MainGame::instance()->setScore(score);
        MainGame::instance()->winGame();
        ASSERT_TRUE(stepUntilAnswered([] {
            return MainView::instance()->isScreenLobby() && Lobby::instance();
        })) << AppLog::text();
    }
    // The last wall post's text and picture.
    static std::pair<std::string, std::string> lastPost() {
        const auto posts = vk()->callsOf("wall.post");
        if (posts.empty()) return {};
        return {posts.back().params.value("message", ""), posts.back().params.value("attachments", "")};
    }
    static std::string picture(const std::string& key) {
        return VKConnection::wallPictures[key] + "," + VKConnection::storePage;
    }
    // The whole sequence after a win of level 1 with 5000 that overtakes F1 (100) and passes her on
    // the map; Tease is tapped in one of the two notices, the other is closed.
    void overtakeAndPass(int width, int height, bool teaseTheScore) {
        ASSERT_NO_FATAL_FAILURE(bootInLobby(width, height));
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        setFriendScore("1", 1, 100);
        setFriendScore("2", 1, 9000);
        ASSERT_NO_FATAL_FAILURE(winLevelOne(5000));
        ASSERT_EQ(Match3::user().level(), 2);

        auto* win = opened<WinPopupWindow>();
        ASSERT_TRUE(win) << AppLog::text();
        // Signed in: the message and both buttons, no sign-in panel, the friends beside.
        EXPECT_FALSE(win->signInPanel());
        EXPECT_TRUE(win->shareButton()->visible());
        EXPECT_TRUE(win->challengeButton()->visible());
        ASSERT_TRUE(win->friendsPanel());
        ASSERT_TRUE(stepUntil([] { return InGameLoaderAnimation::registered() == nullptr; }, 300));
        driver->stepMs(3000);  // the stars
        snapshot("win_window_signed_in_" + size);
        driver->tap(win->closeButton());

        auto* beaten = opened<ScoreBeatenWindow>();
        ASSERT_TRUE(beaten) << AppLog::text();
        ASSERT_FALSE(dynamic_cast<FriendPassedWindow*>(beaten));
        EXPECT_EQ(beaten->user()->userId(), "1");
        EXPECT_EQ(beaten->playerCard()->scoreText()->text(), "5000");
        EXPECT_EQ(beaten->friendCard()->scoreText()->text(), "100");
        EXPECT_FALSE(beaten->playerCard()->levelText());
        snapshot("score_beaten_" + size);
        if (teaseTheScore) {
            driver->tap(beaten->teaseButton());
            ASSERT_TRUE(stepUntil([] { return !vk()->callsOf("wall.post").empty(); }, 60));
            EXPECT_EQ(lastPost(),
                      std::pair(Language::getString("score_beaten_posting_text"), picture("320_320_point")));
        } else {
            driver->tap(beaten->closeButton());
        }

        // The notice of the friend left behind on level 1 follows at once, as the first drops out.
        auto* passed = opened<FriendPassedWindow>();
        ASSERT_TRUE(passed) << AppLog::text();
        EXPECT_EQ(passed->user()->userId(), "1");
        EXPECT_FALSE(passed->playerCard()->scoreText());
        EXPECT_FALSE(passed->friendCard()->scoreText());
        ASSERT_TRUE(passed->friendCard()->levelText() && passed->playerCard()->levelText());
        EXPECT_EQ(passed->friendCard()->levelText()->text(), "1");
        EXPECT_EQ(passed->playerCard()->levelText()->text(), "2");
        // The friend's level stands left of her photo, the player's right of his.
        EXPECT_LT(passed->friendCard()->levelText()->x(), passed->friendCard()->photo()->x());
        EXPECT_GT(passed->playerCard()->levelText()->x(), passed->playerCard()->photo()->x());
        snapshot("friend_passed_" + size);
        const size_t posts = vk()->callsOf("wall.post").size();
        if (teaseTheScore) {
            driver->tap(passed->closeButton());
        } else {
            driver->tap(passed->teaseButton());
            ASSERT_TRUE(stepUntil([posts] { return vk()->callsOf("wall.post").size() == posts + 1; }, 60));
            EXPECT_EQ(lastPost(),
                      std::pair(Language::getString("friend_passed_wall_msg"), picture("320_320_level")));
        }
        auto* card = opened<LevelInfoWindow>(600);
        ASSERT_TRUE(card) << AppLog::text();
        EXPECT_EQ((*card->levelData())["id"], 2);
        EXPECT_EQ(Map::currentLevel(), 2);
        EXPECT_EQ(vk()->callsOf("wall.post").size(), posts + (teaseTheScore ? 0 : 1));
    }

    LoopbackGameServer server;
};

TEST_F(AfterWinFriendsTest, AWinOvertakesAFriendAndPassesHerThenTeasesHerScore) {
    ASSERT_NO_FATAL_FAILURE(overtakeAndPass(640, 960, true));
}

TEST_F(AfterWinFriendsTest, WideAWinOvertakesAFriendAndPassesHerThenTeasesHerLevel) {
    ASSERT_NO_FATAL_FAILURE(overtakeAndPass(960, 640, false));
}

// Who is overtaken: the best-placed friend whose score the new best passes and the previous best did
// not; nobody when the best did not rise.
TEST_F(AfterWinFriendsTest, TheScoreBeatenNoticeNamesTheBestPlacedFriendOvertaken) {
    ASSERT_NO_FATAL_FAILURE(bootInLobby());
    const struct {
        const char* name;
        int best, prevBest, f1, f2;
        const char* beaten;  // "" none
    } cases[] = {
        {"a friend equal to the previous best is overtaken", 3000, 1000, 1000, 0, "1"},
        {"a friend equal to the new best is not", 3000, 1000, 3000, 0, ""},
        {"a replay below the best overtakes nobody", 3000, 3000, 2000, 0, ""},
        {"of two overtaken, the higher", 3000, 1000, 1500, 2500, "2"},
        {"a friend still ahead is skipped", 3000, 1000, 4000, 2000, "2"},
        {"a friend below the previous best was overtaken before", 3000, 1000, 500, 0, ""},
        {"a first win overtakes whoever it passes", 3000, 0, 2000, 0, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setFriendScore("1", 3, c.f1);
        setFriendScore("2", 3, c.f2);
        LevelComplete::start(levelWith(3, c.best, c.prevBest), false, c.best);
        auto* win = opened<WinPopupWindow>();
        ASSERT_TRUE(win);
        // The window shows the best, also when this run scored less.
        EXPECT_EQ(win->scoreLine()->text(), "Your score: " + std::to_string(c.best));
        driver->tap(win->closeButton());
        driver->stepFrames(40);
        auto* beaten = shown<ScoreBeatenWindow>();
        EXPECT_EQ(beaten ? beaten->user()->userId() : "", c.beaten);
        LevelComplete::reset();
        WindowHelper::closeAll();
        driver->stepFrames(40);
    }
}

// Share posts the win and, once the post is through, closes the window and goes on; a failed post
// leaves the window open for another try.
TEST_F(AfterWinFriendsTest, ShareClosesTheWinWindowOnlyOnceThePostIsThrough) {
    ASSERT_NO_FATAL_FAILURE(bootInLobby());
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "failed post" : "post");
        int closes = 0;
        auto* win = openWinWindow(levelWith(3, 3000, 0), 3000, [&closes] { ++closes; });
        ASSERT_TRUE(win);
        if (fails) vk()->queueAnswer("wall.post", {{"error", 1}});
        const size_t posts = vk()->callsOf("wall.post").size();
        driver->tap(win->shareButton());
        ASSERT_TRUE(stepUntil([posts] { return vk()->callsOf("wall.post").size() == posts + 1; }, 60));
        driver->stepFrames(40);
        EXPECT_EQ(lastPost(),
                  std::pair(Language::getString("win_level_posting_text"), picture("320_320_level")));
        EXPECT_EQ(closes, fails ? 0 : 1);
        EXPECT_EQ(WindowHelper::isWndShown<WinPopupWindow>(), fails);
        if (fails) {
            // Another tap posts again.
            EXPECT_TRUE(win->shareButton()->touchable());
            WindowHelper::closeAll();
            driver->stepFrames(40);
        }
    }
}

// The challenge button, signed in: it opens the challenge for the run, and once one is sent it waits.
TEST_F(AfterWinFriendsTest, TheChallengeButtonOpensTheChallengeAndWaitsOnceOneIsSent) {
    ASSERT_NO_FATAL_FAILURE(bootInLobby());
    for (const bool mayChallenge : {true, false}) {
        SCOPED_TRACE(mayChallenge ? "may send" : "sent before");
        Challenges::setCanSend(mayChallenge);
        auto level = levelWith(3, 3000, 0);
        auto* win = openWinWindow(level, 2500, [] {});
        ASSERT_TRUE(win);
        BaseButton* challenge = win->challengeButton();
        EXPECT_EQ(challenge->labelField()->text(),
                  Language::getString(mayChallenge ? "btn_challenge" : "bonus_moves_wait"));
        EXPECT_EQ(challenge->touchable(), mayChallenge);
        driver->tap(challenge);
        driver->stepFrames(40);
        auto* sending = shown<ChallengeLevelWindow>();
        ASSERT_EQ(sending != nullptr, mayChallenge);
        if (mayChallenge) {
            EXPECT_EQ(sending->params().value<int>("curScore"), 2500);
            ASSERT_TRUE(sending->params().get<std::shared_ptr<LevelInfoData>>("levelData"));
            EXPECT_EQ(*sending->params().get<std::shared_ptr<LevelInfoData>>("levelData"), level);
            // The challenge goes out: the button waits, and no other may be sent for now.
            ASSERT_TRUE(sending->params().call("callbackOK"));
            EXPECT_EQ(challenge->labelField()->text(), Language::getString("bonus_moves_wait"));
            EXPECT_FALSE(challenge->touchable());
            EXPECT_FALSE(Challenges::canSend());
        }
        WindowHelper::closeAll();
        driver->stepFrames(40);
    }
}

}  // namespace
