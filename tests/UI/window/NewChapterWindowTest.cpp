#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "UI/Map.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/elements/friendelements/NewChapterFriendItem.h"
#include "UI/elements/shopelements/BuyForCoinsMiddleButton.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/panels/RequestFriendsPanel.h"
#include "UI/panels/SocialConnectPanel.h"
#include "UI/window/ActionWindow.h"
#include "UI/window/MessageWindow.h"
#include "UI/window/NewChapterWindow.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "helpers/WindowHelper.h"
#include "managers/Requests.h"
#include "net/support/LoopbackGameServer.h"
#include "support/LevelFixture.h"
#include "support/VkGameFixture.h"

namespace {

using nlohmann::json;

template <class W>
W* shown() {
    return dynamic_cast<W*>(WindowHelper::getActiveWindow());
}

void snapshotTo(platform::TestDriver& driver, const std::string& name) {
    const auto dir = std::filesystem::path(MATCH3_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(driver.snapshot((dir / (name + ".png")).string()));
}

// Offline, the player at the end of the second episode (level 15, won).
class NewChapterWindowTest : public LevelFixture {
  protected:
    static size_t logCount(const std::string& line) {
        const auto lines = logLines();
        return size_t(std::count(lines.begin(), lines.end(), line));
    }
    void bootAtEndOfEpisode(int width = 640, int height = 960) {
        FakeServer::saveUserDB({{"level", 15}});
        for (int id = 1; id <= 15; ++id)
            FakeServer::saveLevelCompletedDB({{"id", id}, {"score", 5000}, {"stars", 2}});
        ASSERT_NO_FATAL_FAILURE(boot(width, height));
        ASSERT_TRUE(stepUntil([] { return InGameLoaderAnimation::registered() == nullptr; }, 300));
    }
    NewChapterWindow* open(bool afterComplete = false) {
        NewChapterWindow::show(afterComplete);
        driver->stepFrames(40);  // slid in
        return shown<NewChapterWindow>();
    }
    void checkSignInOffer(int w, int h) {
        ASSERT_NO_FATAL_FAILURE(bootAtEndOfEpisode(w, h));
        NewChapterWindow* win = open();
        ASSERT_TRUE(win);
        EXPECT_EQ(win->title()->text(), "New chapter");
        ASSERT_TRUE(win->signInPanel());
        EXPECT_TRUE(win->signInPanel()->visible());
        EXPECT_FALSE(driver->find("new_chapter_slot_0"));
        EXPECT_FALSE(win->openButton());
        // The store's chapter: product 18 for 50 coins.
        ASSERT_TRUE(win->buyButton());
        EXPECT_EQ(win->buyButton()->price(), 50);
        EXPECT_EQ(win->buyButton()->textField()->text(), "Open for");
        ASSERT_TRUE(driver->find("new_chapter_buy_text"));
        // Everything inside the body, the sign-in panel above the offer.
        const auto body = win->res()->bounds(&driver->stage());
        for (const char* part :
             {"new_chapter_title", "new_chapter_sign_in", "new_chapter_buy_text", "new_chapter_buy"}) {
            const auto b = driver->find(part)->bounds(&driver->stage());
            EXPECT_GE(b.x, body.x) << part;
            EXPECT_LE(b.x + b.width, body.x + body.width) << part;
            EXPECT_LE(b.y + b.height, body.y + body.height) << part;
        }
        EXPECT_LT(win->signInPanel()->y() + win->signInPanel()->height(),
                  driver->find("new_chapter_buy_text")->y());
        // The sign-in and the offer stand in the middle of the room under the title, no empty third
        // of the body below them.
        const auto title = driver->find("new_chapter_title")->bounds(&driver->stage());
        const auto first = driver->find("new_chapter_sign_in")->bounds(&driver->stage());
        const auto last = driver->find("new_chapter_buy")->bounds(&driver->stage());
        const float above = first.y - title.bottom(), below = body.bottom() - last.bottom();
        EXPECT_NEAR(above, below, 0.1f * body.height) << above << " above, " << below << " below";
        snapshotTo(*driver, "new_chapter_sign_in_" + std::to_string(w) + "x" + std::to_string(h));
    }
};

TEST_F(NewChapterWindowTest, WithoutANetworkItOffersSignInAndTheChapterForCoins) {
    ASSERT_NO_FATAL_FAILURE(checkSignInOffer(640, 960));
}

TEST_F(NewChapterWindowTest, WideWithoutANetworkItOffersSignInAndTheChapterForCoins) {
    ASSERT_NO_FATAL_FAILURE(checkSignInOffer(960, 640));
}

// The window closes first; too few coins offer more and change nothing, enough open the next episode
// behind the loader.
TEST_F(NewChapterWindowTest, BuyingTheChapterAsksForCoinsOrOpensTheNextEpisode) {
    ASSERT_NO_FATAL_FAILURE(bootAtEndOfEpisode());
    const size_t unlocks = playsOf(NewChapterWindow::UNLOCK_SOUND);
    setCoins(49);
    NewChapterWindow* win = open();
    ASSERT_TRUE(win && win->buyButton());
    driver->tap(win->buyButton());
    EXPECT_NE(win->windowState(), BaseWindow::WindowState::Open);
    ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<MessageWindow>(); }, 120));
    driver->stepFrames(30);
    WindowHelper::closeAll();
    driver->stepMs(2000);
    EXPECT_EQ(Match3::user().level(), 15);
    EXPECT_EQ(Match3::user().coins(), 49);
    EXPECT_EQ(Map::currentEpisode(), 2);
    EXPECT_EQ(playsOf(NewChapterWindow::UNLOCK_SOUND), unlocks);
    EXPECT_EQ(InGameLoaderAnimation::registered(), nullptr);

    setCoins(50);
    win = open();
    ASSERT_TRUE(win && win->buyButton());
    driver->tap(win->buyButton());
    ASSERT_TRUE(stepUntil([] { return Map::currentEpisode() == 3 && Map::pendingLoads() == 0; }, 600))
        << AppLog::text();
    EXPECT_EQ(Match3::user().level(), 16);
    EXPECT_EQ(Match3::user().coins(), 0);
    EXPECT_EQ(Map::currentLevel(), 16);
    EXPECT_EQ(playsOf(NewChapterWindow::UNLOCK_SOUND), unlocks + 1);
    EXPECT_TRUE(stepUntil([] { return InGameLoaderAnimation::registered() == nullptr; }, 300));
    // The window has slid out meanwhile.
    EXPECT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 60));
}

// Closed by its close button or the back key, the window opened by the sequence asks for a promotion
// (which shows nothing); opened from the door it does not.
TEST_F(NewChapterWindowTest, ClosingAfterTheSequenceLooksForAPromotion) {
    ASSERT_NO_FATAL_FAILURE(bootAtEndOfEpisode());
    for (const bool afterComplete : {true, false}) {
        for (const bool byBackKey : {false, true}) {
            SCOPED_TRACE(std::string(afterComplete ? "after the win" : "from the door") +
                         (byBackKey ? ", back key" : ", close button"));
            const size_t checks = logCount(ActionWindow::CHECK_LOG);
            NewChapterWindow* win = open(afterComplete);
            ASSERT_TRUE(win);
            if (byBackKey)
                driver->back();
            else
                driver->tap(win->closeButton());
            ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 120));
            EXPECT_EQ(logCount(ActionWindow::CHECK_LOG), checks + (afterComplete ? 1 : 0));
            EXPECT_EQ(Match3::user().level(), 15);
        }
    }
}

// Signed in to VK against a game server that puts the player at the end of the second episode,
// with app friends 1 and 2.
class NewChapterFriendsTest : public VkGameFixture {
  protected:
    void SetUp() override {
        VkGameFixture::SetUp();
        if (!IsSkipped()) makeApp({"atlases", "xml_atlases", "gui_mobile", "fnt", "sounds"});
    }
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void bootAtEndOfEpisode(LoopbackGameServer& server, const json& helpers) {
        json completed = json::array();
        for (int id = 1; id <= 15; ++id) completed.push_back({{"id", id}, {"score", 5000}, {"stars", 2}});
        const json common = {
            {"episodes", json::parse(read(kFixtureEpisodesFile))},
            {"friends",
             {{{"id", "1"}, {"internal_id", "i1"}, {"level", 9}, {"levels_completed", json::array()}},
              {{"id", "2"}, {"internal_id", "i2"}, {"level", 12}, {"levels_completed", json::array()}}}},
            {"gifts_to_me", json::array()},
            {"gifts_from_me", json::array()},
            {"helpers_unlock_episode", helpers},
            {"user", {{"external_id", "77"}, {"level", 15}, {"coins", 20}, {"levels_completed", completed}}}};
        server.inject("me/common", {LoopbackGameServer::Fault::Reply, 0, common.dump()});
        server.inject("level/list", {LoopbackGameServer::Fault::Reply, 0, read(kFixtureLevelsFile)});
        FakeServer::saveUserDB(
            {{"external_id", "77"}, {"platform", "vk"}, {"name", "Ann Lee"}, {"level", 15}});
        storeNetwork("vk", false);
        // The reward for connecting was had before.
        LocalConnection::saveData(LocalConnection::IS_FIRST_CONNECTED, true);
        ASSERT_NO_FATAL_FAILURE(boot());
        Connection::setHost(server.host(), true);
        ASSERT_TRUE(stepUntilAnswered(settledInLobby)) << AppLog::text();
        driver->stepFrames(100);
        ASSERT_EQ(Match3::user().level(), 15);
    }
    NewChapterWindow* open() {
        NewChapterWindow::show();
        driver->stepFrames(40);
        return shown<NewChapterWindow>();
    }
    // Three helpers (one no app friend): "open" is offered.
    void openWithThreeHelpers(LoopbackGameServer& server, NewChapterWindow*& win) {
        ASSERT_TRUE(server.running());
        ASSERT_NO_FATAL_FAILURE(bootAtEndOfEpisode(server, json::array()));
        Requests::setHelpersUnlock({helper("1"), helper("2"), helper("3")});
        win = open();
        ASSERT_TRUE(win && win->openButton());
    }
    // A helper's record as the requests cache keeps it.
    static json helper(const std::string& id) { return {{"user_id", id}, {"internal_id", "i" + id}}; }
    // The full names the slots show, "" for an empty one.
    static std::vector<std::string> slotNames(const NewChapterWindow& win) {
        std::vector<std::string> names;
        for (const NewChapterFriendItem* slot : win.slots())
            names.push_back(slot && slot->user() ? slot->text()->text() : "");
        return names;
    }
};

// The helpers the server lists fill the slots in order; a helper who is no app friend leaves his
// empty; three helpers open the chapter for free.
TEST_F(NewChapterFriendsTest, TheHelpersFillTheirSlotsAndThreeOfThemOpenTheChapter) {
    LoopbackGameServer server;
    ASSERT_TRUE(server.running());
    const struct {
        json helpers;
        std::vector<std::string> names;
        bool free;
    } cases[] = {
        {json::array(), {"", "", ""}, false},
        {{helper("2"), helper("1")}, {"F2 L", "F1 L", ""}, false},
        {{helper("1"), helper("3"), helper("2")}, {"F1 L", "", "F2 L"}, true},
    };
    ASSERT_NO_FATAL_FAILURE(bootAtEndOfEpisode(server, json::array()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.helpers.dump());
        Requests::setHelpersUnlock(c.helpers);
        NewChapterWindow* win = open();
        ASSERT_TRUE(win);
        EXPECT_FALSE(win->signInPanel());
        EXPECT_EQ(slotNames(*win), c.names);
        EXPECT_EQ(win->openButton() != nullptr, c.free);
        EXPECT_EQ(win->buyButton() != nullptr, !c.free);
        WindowHelper::closeAll();
        driver->stepFrames(40);
    }
}

TEST_F(NewChapterFriendsTest, AnEmptySlotAsksFriendsForHelpAndAFilledOneDoesNothing) {
    LoopbackGameServer server;
    ASSERT_TRUE(server.running());
    // The server names the helper by his game id.
    ASSERT_NO_FATAL_FAILURE(bootAtEndOfEpisode(server, {{{"user_id", "i2"}}}));
    NewChapterWindow* win = open();
    ASSERT_TRUE(win);
    snapshotTo(*driver, "new_chapter_friends_640x960");
    driver->tap(driver->find("new_chapter_slot_0"));
    driver->stepFrames(30);
    EXPECT_EQ(shown<NewChapterWindow>(), win);
    driver->tap(driver->find("new_chapter_slot_1"));
    ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<SendRequestFriendsWindow>(); }, 60));
    auto* picker = shown<SendRequestFriendsWindow>();
    ASSERT_TRUE(picker && picker->panel());
    EXPECT_EQ(picker->panel()->requestType(), Requests::TYPE_EPISODE);
    driver->rotate();
    driver->stepFrames(40);
    WindowHelper::hide(picker);
    driver->stepFrames(10);
    snapshotTo(*driver, "new_chapter_friends_960x640");
}

// The names under the photos, in the longer Russian texts too, keep within their own third of the
// plate, clear of each other.
TEST_F(NewChapterFriendsTest, InRussianTheSlotsNamesKeepApart) {
    LoopbackGameServer server;
    LocalConnection::saveData(LocalConnection::LOCAL_LANGUAGE, "ru");
    ASSERT_NO_FATAL_FAILURE(bootAtEndOfEpisode(server, {{{"user_id", "i2"}}}));
    NewChapterWindow* win = open();
    ASSERT_TRUE(win);
    float right = -1e9f;
    for (NewChapterFriendItem* slot : win->slots()) {
        ASSERT_TRUE(slot && slot->text());
        EXPECT_EQ(slot->text()->text().find('{'), std::string::npos);
        const auto name = slot->text()->bounds(win->res());
        EXPECT_GT(name.x, right) << slot->text()->text();
        right = name.x + name.width;
    }
    snapshotTo(*driver, "new_chapter_friends_ru_640x960");
}

// "open" sends the chapter's product at its price without a coin check; the server's answer carries
// the new level, and the map of the next episode comes behind the loader.
TEST_F(NewChapterFriendsTest, OpenBuysTheChapterOnTheServerWithTheHelpersPrice) {
    LoopbackGameServer server;
    NewChapterWindow* win = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWithThreeHelpers(server, win));
    snapshotTo(*driver, "new_chapter_open_640x960");
    server.clearSeen();
    server.inject("payment/product", {LoopbackGameServer::Fault::Reply, 0,
                                      json{{"user", {{"coins", 20}, {"level", 16}}}}.dump()});
    driver->tap(win->openButton());
    ASSERT_TRUE(stepUntilAnswered([] { return Map::currentEpisode() == 3 && Map::pendingLoads() == 0; }))
        << AppLog::text();
    const auto seen = server.seen();
    const auto it =
        std::find_if(seen.begin(), seen.end(), [](const auto& s) { return s.cmd == "payment/product"; });
    ASSERT_NE(it, seen.end());
    EXPECT_EQ(it->body.value("id", 0), 18);
    EXPECT_EQ(it->body.value("product_coins", 0), 50);
    EXPECT_FALSE(it->body.contains("coins"));
    EXPECT_EQ(Match3::user().level(), 16);
    EXPECT_EQ(Map::currentLevel(), 16);
    EXPECT_TRUE(Requests::helpersUnlock().empty());
    EXPECT_TRUE(stepUntil([] { return InGameLoaderAnimation::registered() == nullptr; }, 300));
}

// The server refuses the opening, and the device that answers in its place has too few coins: the
// window has gone, and nothing else changes (no loader, no fanfare, the episode stays).
TEST_F(NewChapterFriendsTest, ARefusedOpeningChangesNothing) {
    LoopbackGameServer server;
    NewChapterWindow* win = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWithThreeHelpers(server, win));
    server.inject("payment/product", {LoopbackGameServer::Fault::Error});
    const auto unlocks = [this] {
        return std::count_if(fake->plays().begin(), fake->plays().end(),
                             [](const auto& p) { return p.name == NewChapterWindow::UNLOCK_SOUND; });
    };
    const auto before = unlocks();
    driver->tap(win->openButton());
    bool covered = false;
    ASSERT_TRUE(stepUntilAnswered([&] {
        covered = covered || InGameLoaderAnimation::registered();
        return server.seenCount("payment/product") == 1 && Connection::queueSize() == 0;
    }));
    for (int i = 0; i < 120; ++i, driver->stepFrames(1))
        covered = covered || InGameLoaderAnimation::registered();
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    EXPECT_FALSE(covered);
    EXPECT_EQ(unlocks(), before);
    EXPECT_EQ(Map::currentEpisode(), 2);
    EXPECT_EQ(Match3::user().level(), 15);
}

// Signed out, the window offers the network; a finished sign-in through it closes the window.
TEST_F(NewChapterFriendsTest, ASignInThroughTheWindowClosesIt) {
    storeNetwork("vk", true);
    ASSERT_NO_FATAL_FAILURE(boot());
    ASSERT_TRUE(reachMenu()) << AppLog::text();
    NewChapterWindow* win = open();
    ASSERT_TRUE(win && win->signInPanel());
    ASSERT_TRUE(driver->find("sn_vk"));
    driver->tap(driver->find("sn_vk"));
    ASSERT_TRUE(stepUntil([] {
        return SNConnection::loggined() && !WindowHelper::isWndShown<NewChapterWindow>();
    })) << AppLog::text();
}

}  // namespace
