#include "UI/Map.h"

#include <string>
#include <vector>

#include "AppLog.h"
#include "Dimansion.h"
#include "Match3.h"
#include "UI/mapElements/MapLevel.h"
#include "managers/Episodes.h"
#include "managers/Fonts.h"
#include "managers/Levels.h"
#include "managers/Requests.h"
#include "net/CommandRecorder.h"
#include "net/MediaLoader.h"
#include "netuser/User.h"
#include "platform/core/Error.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/files/Files.h"
#include "platform/text/TextField.h"
#include "support/MapFixture.h"

using nlohmann::json;

using MapTest = MapFixture;

TEST_F(MapTest, TheMapCoversTheScreenAndMovesOnlyWithinItsEdges) {
    struct Case {
        int w, h;
        double scale;
        float left, minLeft, minTop;
    };
    const Case cases[] = {
        {750, 500, 1, 0, 0, -500},     // landscape: vertical scrolling only
        {600, 1000, 1, -75, -150, 0},  // tall portrait: centred, horizontal scrolling only
        {1500, 1000, 2, 0, 0, -1000},  // a large screen doubles the map and its buttons
    };
    holdLevels(json::array({level(1, 1, 100, 200)}));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const platform::Texture stored = picture("map_1", 750, 1000, 0x336633);
        // Any picture lets the map build at once from the table.
        writeMap(1, 0x336633ff);
        Map* map = build(c.w, c.h);
        driver->stepFrames(1);
        EXPECT_DOUBLE_EQ(Dimansion::scaleMap(), c.scale);
        EXPECT_FLOAT_EQ(map->x(), c.left);
        EXPECT_FLOAT_EQ(map->y(), 0);
        // The store's texture is shown in preference to the picture.
        const auto* image = dynamic_cast<platform::Image*>(map->picture());
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->texture().sameBase(stored));
        EXPECT_FLOAT_EQ(map->pictureArea()->width(), float(750 * c.scale));

        map->setMapPosition(500, 500);
        EXPECT_FLOAT_EQ(map->x(), 0);
        EXPECT_FLOAT_EQ(map->y(), 0);
        map->setMapPosition(-5000, -5000);
        EXPECT_FLOAT_EQ(map->x(), c.minLeft);
        EXPECT_FLOAT_EQ(map->y(), c.minTop);

        const MapLevel* button = map->getMapLevel(1);
        ASSERT_TRUE(button);
        EXPECT_FLOAT_EQ(button->x(), float(int(100 * c.scale)));
        EXPECT_FLOAT_EQ(button->y(), float(int(200 * c.scale)));
        EXPECT_FLOAT_EQ(button->scaleX(), float(c.scale));
        EXPECT_EQ(button->bgWidth(), int(60 * c.scale));
        map->destroyMap();
        EXPECT_EQ(Map::instance(), nullptr);
        // A texture of the store stays the store's.
        EXPECT_TRUE(Atlases::getTexture("map_1").sameBase(stored));
    }
}

TEST_F(MapTest, CentringBringsTheLevelToMidHeightAsFarAsTheMapScrolls) {
    holdLevels(json::array({level(1, 1, 100, 200), level(2, 1, 100, 400), level(3, 1, 100, 800)}));
    picture("map_1", 750, 1000);
    writeMap(1, 0x336633ff);
    Map::setCurrentLevel(3);
    Map* map = build(750, 500);
    driver->stepFrames(1);
    // Built on the marker's level: 800 lies past the bottom edge and is held there.
    EXPECT_FLOAT_EQ(map->y(), -500);
    const std::pair<int, float> cases[] = {{1, 0}, {2, -150}, {3, -500}, {99, -500}};
    for (const auto& [id, top] : cases) {
        map->centerOnLevel(id);
        EXPECT_FLOAT_EQ(map->y(), top) << "level " << id;
    }
}

TEST_F(MapTest, ButtonsShowWhatThePlayerHasWonAndReached) {
    setPlayerLevel(12);
    auto won = [](json stars) {
        json complete = {{"score", 100}};
        if (!stars.is_null()) complete["stars"] = stars;
        return json{{"complete", complete}};
    };
    holdLevels(json::array({
        level(7, 2, 10, 100, won(2)),
        level(8, 2, 80, 100, won(nullptr)),  // won, no number of stars
        level(9, 2, 150, 100, won(7)),
        level(10, 2, 220, 100, won(0)),
        level(11, 2, 290, 100, won("many")),
        level(12, 2, 360, 250),
        level(13, 2, 430, 300),
        {{"id", 14}, {"episode", 2}},                                 // no place on the map
        {{"id", 15}, {"episode", 2}, {"coords_in_lobby", {"a", 1}}},  // no usable place
        level(6, 2, 500, 100, {{"complete", nullptr}}),
    }));
    Episodes::updateCurrentEpisode(12);
    Map::setCurrentLevel(12);
    writeMap(2, 0x336633ff);
    Map::loadMap(2);
    Map* map = build(750, 500);
    driver->stepFrames(1);
    ASSERT_EQ(Map::currentEpisode(), 2);
    EXPECT_EQ(buttonIds(*map), (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_NE(AppLog::text().find("level 14 has no usable coords_in_lobby"), std::string::npos);
    EXPECT_NE(AppLog::text().find("level 15 has no usable coords_in_lobby"), std::string::npos);

    struct Want {
        int id;
        MapLevel::Kind kind;
        std::string skin;
        size_t stars;
        bool touchable, light;
    };
    using K = MapLevel::Kind;
    const Want wants[] = {
        {6, K::Current, "level_current", 0, true, false},  // a null result is no result
        {7, K::Finished, "level_finished", 2, true, false},
        {8, K::Finished, "level_finished", 1, true, false},
        {9, K::Finished, "level_finished", 3, true, false},
        {10, K::Finished, "level_finished", 1, true, false},
        {11, K::Finished, "level_finished", 1, true, false},
        {12, K::Current, "level_current", 0, true, true},
        {13, K::Disabled, "level_disabled", 0, false, false},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE("level " + std::to_string(w.id));
        const MapLevel* b = map->getMapLevel(w.id);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->kind(), w.kind);
        EXPECT_EQ(b->skin().normal, w.skin);
        EXPECT_EQ(b->stars().size(), w.stars);
        EXPECT_EQ(b->touchable(), w.touchable);
        EXPECT_EQ(b->light() != nullptr, w.light);
        ASSERT_TRUE(b->labelField());
        EXPECT_EQ(b->labelField()->text(), std::to_string(w.id));
        EXPECT_EQ(b->labelField()->fontName(), Fonts::CENTURY_BOLD_GLOW);
    }
    // Three stars stand in an arc above the button.
    const auto& three = map->getMapLevel(9)->stars();
    EXPECT_FLOAT_EQ(three[0]->x(), -13);
    EXPECT_FLOAT_EQ(three[1]->y(), -23);
    EXPECT_FLOAT_EQ(three[2]->x(), 29);

    // The light turns a full circle in five seconds, behind the button's face.
    MapLevel* current = map->getMapLevel(12);
    EXPECT_EQ(current->childIndex(current->light()), 0);
    driver->stepMs(1250);
    EXPECT_NEAR(current->light()->rotation(), 3.14159f / 2, 0.05f);

    // A touch on a grey level drags the map instead.
    const platform::Point on13 = platform::TestDriver::centreOf(map->getMapLevel(13));
    driver->drag(on13, {on13.x, on13.y - 100});
    EXPECT_FLOAT_EQ(map->y(), -100);

    // A result written into the record later shows its stars; the look stays until the next build.
    (*map->getMapLevel(12)->levelData())["complete"] = {{"score", 10}, {"stars", 3}};
    map->updateStarsOnLevel(12);
    map->updateStarsOnLevel(99);
    EXPECT_EQ(map->getMapLevel(12)->stars().size(), 3u);
    EXPECT_EQ(map->getMapLevel(12)->skin().normal, "level_current");

    // Destroying the buttons stops the light.
    map->destroyMap();
    driver->stepFrames(1);
    EXPECT_EQ(driver->juggler().size(), 0u);
}

TEST_F(MapTest, AnEpisodeAlreadyLoadedAnswersAtOnceAndAForcedLoadAsksForTheList) {
    writeMap(1, 0x336633ff);
    int calls = 0;
    Map::loadMap(1, [&] { ++calls; });
    // The first load asks for the list once its picture is read, on the next turn.
    EXPECT_EQ(calls, 0);
    driver->stepFrames(1);
    ASSERT_EQ(levelLists(), 1u);
    server->answer(0, json::array({level(1, 1, 100, 200)}));
    EXPECT_EQ(calls, 1);

    Map::loadMap(1, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(levelLists(), 1u);

    Map::loadMap(
        1, [&] { ++calls; }, true);
    ASSERT_EQ(levelLists(), 2u);
    EXPECT_EQ(calls, 2);
    server->answer(1, json::array({level(1, 1, 100, 200)}));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Map::pendingLoads(), 0u);
}

TEST_F(MapTest, OverlappingLoadsCallBackOnceEachInCallOrder) {
    holdLevels(json::array({level(1, 1, 100, 200), level(6, 2, 100, 200), level(16, 3, 100, 200)}));
    writeMap(2, 0xff0000ff);
    writeMap(3, 0x0000ffff);
    std::vector<std::string> order;
    Map::loadMap(3, [&] { order.push_back("first 3"); });
    driver->stepFrames(1);
    ASSERT_EQ(order, (std::vector<std::string>{"first 3"}));
    ASSERT_EQ(bitmapRed(), 0);

    Map* map = build(750, 500);
    // Episode 2 is read from its file a turn later; episode 3 is in the cache and done within the call,
    // but its callback waits for the load asked for before it.
    Map::loadMap(2, [&] { order.push_back("2"); });
    Map::loadMap(2, [&] { order.push_back("2 again"); });
    Map::loadMap(3, [&] { order.push_back("3"); });
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(Map::pendingLoads(), 3u);
    driver->stepFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"first 3", "2", "2 again", "3"}));
    // The last asked for wins: episode 3's picture and buttons, not episode 2's that came last.
    EXPECT_EQ(Map::currentEpisode(), 3);
    EXPECT_EQ(bitmapRed(), 0);
    EXPECT_EQ(buttonIds(*map), (std::vector<int>{16}));
    EXPECT_EQ(levelLists(), 1u);
    // Episode 2's picture is kept for a later visit, which then answers at once.
    Map::loadMap(2, [&] { order.push_back("back to 2"); });
    EXPECT_EQ(order.back(), "back to 2");
    EXPECT_EQ(bitmapRed(), 255);
    EXPECT_EQ(buttonIds(*map), (std::vector<int>{6}));
}

TEST_F(MapTest, AMissingPictureLeavesPlainGroundAndTheLoadGoesOn) {
    holdLevels(json::array({level(1, 1, 100, 200), level(6, 2, 100, 200)}));
    writeMap(1, 0xff0000ff);
    Map::loadMap(1);
    driver->stepFrames(1);
    ASSERT_EQ(bitmapRed(), 255);

    Map* map = build(750, 500);
    int calls = 0;
    Map::loadMap(2, [&] { ++calls; });
    EXPECT_NE(AppLog::text().find("FILE NOT EXIST: gui_mobile/hd/maps/map_2.jpg"), std::string::npos);
    EXPECT_EQ(calls, 1);
    // The level screen keeps a backdrop; the map shows its episode's buttons on plain ground.
    EXPECT_EQ(bitmapRed(), 255);
    const auto* ground = dynamic_cast<const platform::Quad*>(map->picture());
    ASSERT_TRUE(ground);
    EXPECT_EQ(dynamic_cast<const platform::Image*>(map->picture()), nullptr);
    EXPECT_EQ(ground->color(), Map::PLAIN_GROUND_COLOR);
    EXPECT_FLOAT_EQ(map->pictureArea()->width(), 750);
    EXPECT_EQ(buttonIds(*map), (std::vector<int>{6}));
}

TEST_F(MapTest, GoingToThePlayersEpisodeMovesTheMarkerLevelAndForgetsTheHelpers) {
    holdLevels(json::array({level(1, 1, 100, 200), level(6, 2, 100, 200)}));
    Requests::setHelpersUnlock(json::array({{{"id", "7"}}}));
    setPlayerLevel(6);
    Map::setCurrentLevel(5);
    int calls = 0;
    Map::gotoCurrentUserEpisode([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Map::currentLevel(), 6);
    EXPECT_EQ(Map::currentEpisode(), 2);
    EXPECT_TRUE(Requests::helpersUnlock().empty());
}

TEST_F(MapTest, OneMapAtATimeAndItsStateOutlivesTheView) {
    holdLevels(json::array({level(1, 1, 100, 200)}));
    writeMap(1, 0xff0000ff);
    Map* map = build(750, 500);
    driver->stepFrames(1);
    try {
        Map second;
        FAIL() << "a second map was built";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), Map::ERROR_SECOND_INSTANCE);
    }
    EXPECT_EQ(Map::instance(), map);
    Map::setCurrentLevel(1);
    map->destroyMap();
    EXPECT_EQ(Map::instance(), nullptr);
    EXPECT_EQ(bitmapRed(), 255);
    // The next lobby's map builds at once from what was kept, asking nothing.
    const size_t asked = server->calls.size();
    map = stage().addChild(std::make_unique<Map>());
    EXPECT_EQ(buttonIds(*map), (std::vector<int>{1}));
    EXPECT_TRUE(dynamic_cast<const platform::Image*>(map->picture()));
    EXPECT_EQ(server->calls.size(), asked);
    EXPECT_EQ(Map::pendingLoads(), 0u);
}

TEST_F(MapTest, ThePictureMadeFromTheBitmapComesBackAfterALossOfTheGpuContext) {
    holdLevels(json::array({level(1, 1, 100, 200)}));
    writeMap(1, 0xff0000ff);
    build(750, 500);
    driver->stepFrames(1);
    ASSERT_TRUE(frame().near(5, 900, 0xff0000));
    driver->app().painter()->loseContext();
    EXPECT_TRUE(frame().near(5, 900, 0xff0000));
}

// The start-up chain reloads the list while the player has moved on to another episode: the buttons on
// show stand on the new records, so a result written into the table later shows on the map.
TEST_F(MapTest, AFreshListUnderAnotherEpisodesMapRebuildsItsButtons) {
    holdLevels(json::array({level(1, 1, 100, 200), level(6, 2, 100, 200)}));
    Map* map = build(750, 500);
    std::vector<int> order;
    Map::loadMap(
        1, [&] { order.push_back(1); }, true);
    Map::loadMap(2, [&] { order.push_back(2); });
    ASSERT_EQ(buttonIds(*map), (std::vector<int>{6}));
    server->answer(
        server->calls.size() - 1,
        json::array({level(1, 1, 100, 200), level(6, 2, 100, 200, {{"complete", {{"stars", 2}}}})}));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    ASSERT_EQ(buttonIds(*map), (std::vector<int>{6}));
    EXPECT_EQ(map->getMapLevel(6)->levelData(), Levels::getLevelsByID(6));
    EXPECT_EQ(map->getMapLevel(6)->stars().size(), 2u);
}

// The lobby goes (a level starts) while a map is still loading: the load ends without a view and still
// calls back; the next map builds from what it brought.
TEST_F(MapTest, ALoadOutlivesTheMapThatAskedForIt) {
    holdLevels(json::array({level(1, 1, 100, 200), level(6, 2, 100, 200)}));
    writeMap(2, 0xff0000ff);
    Map* map = build(750, 500);
    int calls = 0;
    Map::loadMap(2, [&] { ++calls; });
    map->destroyMap();
    driver->stepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bitmapRed(), 255);
    setPlayerLevel(6);
    map = stage().addChild(std::make_unique<Map>());
    EXPECT_EQ(buttonIds(*map), (std::vector<int>{6}));
    EXPECT_TRUE(dynamic_cast<const platform::Image*>(map->picture()));
}
