#include <filesystem>
#include <string>

#include "UI/Lobby.h"
#include "UI/Map.h"
#include "UI/Menu.h"
#include "UI/elements/LevelWindowTitle.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/mapElements/MapLevel.h"
#include "UI/window/LevelInfoWindow.h"
#include "UI/window/NoLifesWindow.h"
#include "helpers/WindowHelper.h"
#include "logicGame/MainGame.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "support/GameFixture.h"

// The map in the whole game: from the menu to the lobby's map, a level card opened from it, the level
// and back.
// The lobby's controls stand over the map's edges: put aside, so that a tap reaches the map.
inline void clearLobbyControls() {
    Lobby* lobby = Lobby::instance();
    if (!lobby) return;
    for (int i = 0; i < lobby->numChildren(); ++i)
        if (lobby->childAt(i) != lobby->map()) lobby->childAt(i)->setVisible(false);
}

class LevelMapPlayTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
    }
    // The player stands on level 3 of the device's record, levels 1 and 2 won with 3 and 1 stars.
    static void seedDevice() {
        FakeServer::saveUserDB({{"level", 3}});
        FakeServer::saveLevelCompletedDB({{"id", 1}, {"score", 9000}, {"stars", 3}});
        FakeServer::saveLevelCompletedDB({{"id", 2}, {"score", 4000}, {"stars", 1}});
    }
    static bool settledInLobby() {
        return MainView::instance() && MainView::instance()->isScreenLobby() && Map::instance() &&
               Map::pendingLoads() == 0 && !InGameLoaderAnimation::registered();
    }
    void toLobby() {
        driver->tap(Menu::instance()->playButton());
        ASSERT_TRUE(stepUntil(settledInLobby, 600)) << AppLog::text();
        driver->stepFrames(120);  // the transition loader fades out
    }
    static MapLevel* button(int id) { return Map::instance()->getMapLevel(id); }
    void snapshot(const std::string& name) {
        const std::string dir = std::string(MATCH3_BINARY_DIR) + "/snapshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(driver->snapshot(dir + "/" + name + ".png"));
    }
    static bool cardOpen() { return WindowHelper::isWndShown<LevelInfoWindow>(); }
};

TEST_F(LevelMapPlayTest, FromTheMenuToALevelOfTheMapAndBack) {
    seedDevice();
    start(pack(), 960, 640);
    ASSERT_TRUE(reachMenu()) << AppLog::text();
    toLobby();

    // Map 1 from its picture, centred on level 3: at 960 x 640 the map is 1.28 times its design size,
    // level 3's top at 770 comes to 320 - 770.
    ASSERT_EQ(Map::currentEpisode(), 1);
    ASSERT_TRUE(Map::mapBitmap());
    EXPECT_TRUE(dynamic_cast<platform::Image*>(Map::instance()->picture()));
    EXPECT_FLOAT_EQ(Map::instance()->y(), 320 - 770);
    ASSERT_EQ(Map::instance()->mapLevels().size(), 5u);
    EXPECT_EQ(button(1)->stars().size(), 3u);
    EXPECT_EQ(button(2)->stars().size(), 1u);
    EXPECT_EQ(button(3)->kind(), MapLevel::Kind::Current);
    EXPECT_TRUE(button(3)->light());
    EXPECT_EQ(button(4)->kind(), MapLevel::Kind::Disabled);
    snapshot("level_map_960x640");

    // A drag that moves the map and ends on the level opens nothing.
    const float top = Map::instance()->y();
    const platform::Point on3 = platform::TestDriver::centreOf(button(3));
    driver->drag(on3, {on3.x, on3.y + 100});
    EXPECT_FLOAT_EQ(Map::instance()->y(), top + 100);
    driver->stepFrames(30);
    EXPECT_FALSE(cardOpen());

    // A move across alone is still a tap: the card opens.
    const platform::Point again = platform::TestDriver::centreOf(button(3));
    driver->drag(again, {again.x + 12, again.y});
    ASSERT_TRUE(stepUntil(cardOpen, 60));
    auto* card = dynamic_cast<LevelInfoWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->levelData(), button(3)->levelData());
    EXPECT_EQ(card->title()->text(), "Level 3");
    driver->stepFrames(30);
    snapshot("level_card_960x640");

    // Its Play starts the level through the server, which takes a life.
    AppLog::clear();
    driver->tap(card->playButton());
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenGame() && MainGame::instance(); }, 600))
        << AppLog::text();
    EXPECT_TRUE(logHas("FakeServer callMethod level/start"));
    EXPECT_EQ(MainGame::instance()->levelId(), 3);

    MainGame::instance()->winGame();
    ASSERT_TRUE(stepUntil(settledInLobby, 600)) << AppLog::text();
    EXPECT_EQ(Map::currentEpisode(), 1);
    EXPECT_EQ(Map::instance()->mapLevels().size(), 5u);
    EXPECT_TRUE(dynamic_cast<platform::Image*>(Map::instance()->picture()));
}

TEST_F(LevelMapPlayTest, AnUprightScreenScrollsAcrossAndAGreyLevelOpensNothing) {
    seedDevice();
    start(pack(), 640, 960);
    ASSERT_TRUE(reachMenu()) << AppLog::text();
    toLobby();
    // 640 x 960: the map is 720 x 960, centred at -40, and moves across only.
    EXPECT_FLOAT_EQ(Map::instance()->x(), -40);
    EXPECT_FLOAT_EQ(Map::instance()->y(), 0);
    snapshot("level_map_640x960");

    clearLobbyControls();
    const platform::Point on4 = platform::TestDriver::centreOf(button(4));
    driver->drag(on4, {on4.x + 100, on4.y + 100});
    EXPECT_FLOAT_EQ(Map::instance()->x(), 0);
    EXPECT_FLOAT_EQ(Map::instance()->y(), 0);
    driver->tap(button(4));
    driver->stepFrames(30);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);

    // Turned, the lobby lays the map out again for the new screen and centres on level 3 again.
    driver->rotate();
    driver->stepFrames(2);
    ASSERT_TRUE(Map::instance());
    EXPECT_DOUBLE_EQ(Dimansion::scaleMap(), 1.28);
    EXPECT_FLOAT_EQ(Map::instance()->x(), 0);
    EXPECT_FLOAT_EQ(Map::instance()->y(), 320 - 770);
    EXPECT_FLOAT_EQ(button(3)->scaleX(), 1.28f);
    EXPECT_EQ(Map::instance()->mapLevels().size(), 5u);
}

TEST_F(LevelMapPlayTest, WithNoLifeLeftALevelOpensTheNoLivesWindow) {
    seedDevice();
    start(pack(), 640, 960);
    ASSERT_TRUE(reachMenu()) << AppLog::text();
    toLobby();
    Match3::user().setLifes(0);
    driver->tap(button(3));
    ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<NoLifesWindow>(); }, 60));
    EXPECT_FALSE(cardOpen());
}

// The small pack has no map pictures: the start-up chain still reaches the lobby, whose map is plain
// ground with the level buttons on it.
TEST_F(LevelMapPlayTest, WithoutMapPicturesTheLobbyStillOpens) {
    bootSmall();
    toLobby();
    EXPECT_TRUE(logHas("FILE NOT EXIST: gui_mobile/hd/maps/map_1.jpg"));
    EXPECT_FALSE(Map::mapBitmap());
    EXPECT_TRUE(dynamic_cast<platform::Quad*>(Map::instance()->picture()));
    EXPECT_EQ(Map::instance()->mapLevels().size(), 5u);
}
