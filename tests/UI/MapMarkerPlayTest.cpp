#include <filesystem>
#include <fstream>
#include <string>

#include "UI/Lobby.h"
#include "UI/Map.h"
#include "UI/Menu.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/mapElements/MapDor.h"
#include "UI/mapElements/MapFriendsPlaceView.h"
#include "UI/mapElements/MapLevel.h"
#include "UI/mapElements/MapLevelUserView.h"
#include "UI/window/LevelInfoWindow.h"
#include "UI/window/NewChapterWindow.h"
#include "UI/window/WinPopupWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/MainGame.h"
#include "net/support/LoopbackGameServer.h"
#include "support/VkGameFixture.h"

namespace {

void snapshot(platform::TestDriver& driver, const std::string& name) {
    const std::string dir = std::string(MATCH3_BINARY_DIR) + "/snapshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(driver.snapshot(dir + "/" + name + ".png"));
}

bool settledOnMap() {
    return MainView::instance() && MainView::instance()->isScreenLobby() && Map::instance() &&
           Map::pendingLoads() == 0 && !InGameLoaderAnimation::registered();
}

// The marker, the friends' photos and the door in the whole game with the data pack, offline.
// The lobby's controls stand over the map's edges: put aside, so that a tap reaches the map.
inline void clearLobbyControls() {
    Lobby* lobby = Lobby::instance();
    if (!lobby) return;
    for (int i = 0; i < lobby->numChildren(); ++i)
        if (lobby->childAt(i) != lobby->map()) lobby->childAt(i)->setVisible(false);
}

class MapMarkerPlayTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
    }
    // The device's player on a level, the levels before it won (with the given one too when asked).
    static void seedDevice(int level, bool levelWon) {
        FakeServer::saveUserDB({{"level", level}});
        for (int id = 1; id < level + int(levelWon); ++id)
            FakeServer::saveLevelCompletedDB({{"id", id}, {"score", 5000}, {"stars", 2}});
    }
    void toLobby(int width, int height) {
        start(pack(), width, height);
        ASSERT_TRUE(reachMenu()) << AppLog::text();
        driver->tap(Menu::instance()->playButton());
        ASSERT_TRUE(stepUntil(settledOnMap, 600)) << AppLog::text();
        driver->stepFrames(120);  // the transition loader fades out
    }
    static MapDor* door() { return Map::instance() ? Map::instance()->door() : nullptr; }
};

TEST_F(MapMarkerPlayTest, TheLastLevelOfTheEpisodeWonTheDoorPointsAndOpensTheNewChapter) {
    seedDevice(15, true);
    ASSERT_NO_FATAL_FAILURE(toLobby(640, 960));
    ASSERT_EQ(Map::currentEpisode(), 2);
    ASSERT_TRUE(door());
    EXPECT_TRUE(door()->pointer());
    ASSERT_TRUE(door()->openButton());
    EXPECT_EQ(door()->openButton()->labelField()->text(), "Open");
    ASSERT_TRUE(Map::instance()->userView());
    snapshot(*driver, "map_door_640x960");

    driver->tap(driver->find("map_door_open"));
    ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<NewChapterWindow>(); }, 60));
    driver->stepFrames(30);
    auto* window = dynamic_cast<NewChapterWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title()->text(), "New chapter");
    EXPECT_EQ(window->params().value<bool>("afterComplete", true), false);
    snapshot(*driver, "new_chapter_640x960");
}

TEST_F(MapMarkerPlayTest, WideTheDoorOfAnEpisodeNotFinishedOnlyGlows) {
    seedDevice(15, false);
    ASSERT_NO_FATAL_FAILURE(toLobby(960, 640));
    ASSERT_TRUE(door());
    EXPECT_FALSE(door()->pointer());
    EXPECT_FALSE(door()->openButton());
    EXPECT_TRUE(door()->light());
    // The door lies below the player's level here: the map is scrolled down to it.
    Map::instance()->setMapPosition(Map::instance()->x(), -10000);
    driver->stepFrames(2);
    snapshot(*driver, "map_door_960x640");
    clearLobbyControls();
    driver->tap(door());
    driver->stepFrames(30);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
}

// Once the win window has closed, the lobby shows the win on the map: the level's stars, then the
// photo's glide to the next level.
TEST_F(MapMarkerPlayTest, AfterAWinThePhotoGlidesToTheNextLevel) {
    seedDevice(3, false);
    ASSERT_NO_FATAL_FAILURE(toLobby(640, 960));
    ASSERT_EQ(Map::currentLevel(), 3);
    driver->tap(Map::instance()->getMapLevel(3));
    ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<LevelInfoWindow>(); }, 60));
    driver->stepFrames(40);
    driver->tap(dynamic_cast<LevelInfoWindow*>(WindowHelper::getActiveWindow())->playButton());
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenGame() && MainGame::instance(); }, 600));

    MainGame::instance()->winGame();
    ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<WinPopupWindow>(); }, 1200)) << AppLog::text();
    ASSERT_TRUE(stepUntil([] { return !InGameLoaderAnimation::registered(); }, 300));
    driver->stepFrames(40);  // the loader's fade
    driver->tap(WindowHelper::getActiveWindow()->closeButton());
    ASSERT_TRUE(stepUntil([] { return Map::instance() && Map::instance()->isUserMoving(); }, 1200))
        << AppLog::text();
    EXPECT_EQ(Match3::user().level(), 4);
    // The marker's level follows only at the end of the sequence.
    EXPECT_EQ(Map::currentLevel(), 3);
    EXPECT_FALSE(Map::instance()->getMapLevel(3)->stars().empty());
    // The marker's level is the player's with the card, a second after the glide.
    ASSERT_TRUE(stepUntil([] { return Map::currentLevel() == 4; }, 200));
    const MapLevelUserView* user = Map::instance()->userView();
    const MapLevel* four = Map::instance()->getMapLevel(4);
    EXPECT_TRUE(user->arrow()->visible());
    // Beside level 4: its middle within a marker's width of the button's.
    EXPECT_LT(std::abs(user->x() - (four->x() + four->bgWidth() / 2.f)), 2.f * four->bgWidth());
    EXPECT_LT(std::abs(user->y() - (four->y() + four->bgHeight() / 2.f)), 2.f * four->bgWidth());
}

// Signed in to VK against a game server whose "me/common" puts two of the player's friends on
// level 7 while he stands on level 9.
class MapFriendsPlayTest : public VkGameFixture {
  protected:
    void SetUp() override {
        VkGameFixture::SetUp();
        if (!IsSkipped()) makeApp({"atlases", "xml_atlases", "gui_mobile", "fnt"});
    }
};

TEST_F(MapFriendsPlayTest, TheLobbyShowsThePlayerBesideHisLevelAndAFriendUnderHis) {
    LoopbackGameServer server;
    ASSERT_TRUE(server.running());
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The server's episode table and level list are the pack's.
    const json common = {
        {"episodes", json::parse(read(kFixtureEpisodesFile))},
        {"friends",
         {{{"id", "2"}, {"internal_id", "i2"}, {"level", 7}, {"levels_completed", json::array()}},
          {{"id", "1"}, {"internal_id", "i1"}, {"level", 7}, {"levels_completed", json::array()}}}},
        {"gifts_to_me", json::array()},
        {"gifts_from_me", json::array()},
        {"helpers_unlock_episode", json::array()},
        {"user", {{"external_id", "77"}, {"level", 9}, {"coins", 50}}}};
    server.inject("me/common", {LoopbackGameServer::Fault::Reply, 0, common.dump()});
    server.inject("level/list", {LoopbackGameServer::Fault::Reply, 0, read(kFixtureLevelsFile)});
    // The device knows the account at the same level, so nothing is synchronised.
    FakeServer::saveUserDB({{"external_id", "77"}, {"platform", "vk"}, {"name", "Ann Lee"}, {"level", 9}});

    storeNetwork("vk", false);
    ASSERT_NO_FATAL_FAILURE(boot());
    Connection::setHost(server.host(), true);
    ASSERT_TRUE(stepUntilAnswered(settledInLobby)) << AppLog::text();
    driver->stepFrames(100);
    ASSERT_EQ(Match3::user().level(), 9);
    ASSERT_EQ(Map::currentEpisode(), 2);

    const MapLevel* nine = Map::instance()->getMapLevel(9);
    const MapLevelUserView* user = Map::instance()->userView();
    ASSERT_TRUE(nine);
    ASSERT_TRUE(user);
    EXPECT_LT(std::abs(user->x() - (nine->x() + nine->bgWidth() / 2.f)), 2.f * nine->bgWidth());

    ASSERT_EQ(Map::instance()->friendsPlaces().size(), 1u);
    auto* place = dynamic_cast<MapFriendsPlaceView*>(driver->find("map_friends_7"));
    ASSERT_TRUE(place);
    // The first in the server's order, with the connector's name.
    EXPECT_EQ(place->photo()->hint, "F2 L");
    const MapLevel* seven = Map::instance()->getMapLevel(7);
    EXPECT_NEAR(place->bounds(Map::instance()).width, seven->bgWidth(), 0.5);
    EXPECT_NEAR(place->bounds(Map::instance()).y, seven->y() + seven->bgHeight(), 1.5);
    // The player's episode has its door, shut while its last level is not won.
    ASSERT_TRUE(Map::instance()->door());
    EXPECT_FALSE(Map::instance()->door()->pointer());
    snapshot(*driver, "map_friends_640x960");
    // Wide, the map scrolls and the friend's level can be brought to the middle.
    driver->rotate();
    driver->stepFrames(2);
    ASSERT_TRUE(driver->find("map_friends_7"));
    Map::instance()->centerOnLevel(7);
    driver->stepFrames(2);
    snapshot(*driver, "map_friends_960x640");
}

}  // namespace
