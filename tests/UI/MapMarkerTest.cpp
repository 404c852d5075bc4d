#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "UI/elements/BaseButton.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "UI/mapElements/MapArrow.h"
#include "UI/mapElements/MapDor.h"
#include "UI/mapElements/MapFriendsPlaceView.h"
#include "UI/mapElements/MapLevel.h"
#include "UI/mapElements/MapLevelUserView.h"
#include "UI/window/NewChapterWindow.h"
#include "helpers/WindowHelper.h"
#include "managers/Language.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "support/MapFixture.h"
#include "support/SocialFriends.h"

namespace {

constexpr float QUARTER = std::numbers::pi_v<float> / 2;

// The marker, the friends' photos and the door on a 750 x 500 screen, where the map is at its design
// size: a button is 60 x 60 and the marker's photo (a 60-pixel frame) is drawn at twice a button's
// width, 120 x 120, 20 pixels clear of its button.
class MapMarkerTest : public MapFixture {
  protected:
    void SetUp() override {
        MapFixture::SetUp();
        picture("photo_border", 60, 60, 0xE0A43A);
        picture("users_frame", 100, 100, 0x8080FF);
        picture("door_2", 84, 88, 0x704020);
        picture("door_3", 84, 88, 0x704020);
        picture("cursor", 48, 48, 0xFFFFFF);
        picture("btn_green_small_normal", 80, 36, 0x00C000);
        picture("win_bg_7", 500, 300, 0xC0A060);
        picture("close_btn", 40, 40, 0xFF0000);
        Language::init({{"open", "Open"}, {"door_hint", "The way to the next chapter"}});
    }
    void TearDown() override {
        WindowHelper::reset();
        MapFixture::TearDown();
    }
    // The map of the levels, built with the marker on one of them.
    Map* mapOf(const json& levels, int markerLevel) {
        holdLevels(levels);
        Map::setCurrentLevel(markerLevel);
        writeMap(Episodes::currentUserEpisode(), 0x336633ff);
        Map* map = build(750, 500);
        driver->stepFrames(1);
        return map;
    }
    // Windows open above the map.
    void openWindowsOnTop() {
        WindowHelper::setContainer(stage().addChild(std::make_unique<platform::DisplayObjectContainer>()));
    }
    static platform::Point centreOf(const platform::DisplayObject* o) { return {o->x(), o->y()}; }
    void doorOfLastLevel(bool won);
};

TEST_F(MapMarkerTest, TheMarkerStandsAboveItsLevelElseBesideItWhereItCoversLeast) {
    struct Case {
        const char* what;
        std::vector<std::array<int, 2>> others;  // the top-left corners of levels 2, 3, ... in order
        std::array<int, 2> at{300, 400};         // level 1, the marker's
        int side;
        platform::Point centre;
    };
    const Case cases[] = {
        {"alone", {}, {300, 400}, 0, {330, 320}},
        {"a button that only touches the place above", {{300, 200}}, {300, 400}, 0, {330, 320}},
        {"above taken", {{300, 300}}, {300, 400}, 1, {440, 430}},
        {"above and right taken", {{300, 300}, {420, 420}}, {300, 400}, 2, {220, 430}},
        // Areas covered: above 3600, right 1200, left 3600.
        {"all taken, least on the right", {{300, 300}, {470, 450}, {200, 400}}, {300, 400}, 1, {440, 430}},
        // Above 3600, right 3600, left 1200.
        {"all taken, least on the left", {{300, 300}, {420, 420}, {250, 450}}, {300, 400}, 2, {220, 430}},
        // Above 1200, right 3600, left 1200: the earlier wins.
        {"a tie", {{250, 230}, {420, 420}, {250, 450}}, {300, 400}, 0, {330, 320}},
        // Above: 1200 with level 2, the first found, though level 3 covers 3600 more; right 1600.
        {"only the first button found counts",
         {{250, 230}, {330, 300}, {460, 450}, {200, 400}},
         {300, 400},
         0,
         {330, 320}},
        // Left would be chosen, but starts left of the picture.
        {"at the left edge", {{10, 320}, {130, 420}}, {10, 400}, 0, {40, 320}},
        // Above would leave the map's top and cut the photo.
        {"at the top", {}, {300, 30}, 1, {440, 60}},
        // Right would be chosen, but ends past the picture.
        {"at the right edge", {{680, 300}}, {680, 400}, 0, {710, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json levels = json::array({level(1, 1, c.at[0], c.at[1])});
        int id = 2;
        for (const auto& o : c.others) levels.push_back(level(id++, 1, o[0], o[1]));
        Map* map = mapOf(levels, 1);
        MapLevelUserView* user = map->userView();
        ASSERT_TRUE(user);
        EXPECT_FLOAT_EQ(user->scaleX(), 2);
        EXPECT_FLOAT_EQ(user->x(), c.centre.x);
        EXPECT_FLOAT_EQ(user->y(), c.centre.y);
        // The arrow leaves the photo's edge that faces the level, pointing at it.
        const platform::Image* arrow = user->arrow();
        const platform::Rect photo = user->photoRect();
        const float rotations[] = {0, QUARTER, -QUARTER};
        const platform::Point edges[] = {{photo.x + photo.width / 2, photo.y + photo.height},
                                         {photo.x, photo.y + photo.height / 2},
                                         {photo.x + photo.width, photo.y + photo.height / 2}};
        EXPECT_TRUE(arrow->visible());
        EXPECT_FLOAT_EQ(arrow->rotation(), rotations[c.side]);
        EXPECT_FLOAT_EQ(arrow->x(), edges[c.side].x);
        EXPECT_FLOAT_EQ(arrow->y(), edges[c.side].y);
        // It grows out of the edge.
        EXPECT_LT(arrow->scaleY(), 0.5f);
        driver->stepMs(400);
        EXPECT_FLOAT_EQ(arrow->scaleY(), 1);
        map->destroyMap();
    }
}

TEST_F(MapMarkerTest, TheMarkerIsOnTopTakesNoTouchesAndShowsTheDefaultPhotoWithoutOne) {
    Map* map = mapOf(json::array({level(1, 1, 300, 400), level(2, 1, 300, 100)}), 1);
    MapLevelUserView* user = map->userView();
    ASSERT_TRUE(user);
    EXPECT_EQ(map->childIndex(user), map->numChildren() - 1);
    EXPECT_FALSE(user->touchable());
    // No photo shell in this run: the player's record gives no photo view, the frame shows the avatar.
    ASSERT_TRUE(user->userPhoto());
    EXPECT_TRUE(user->userPhoto()->picture());

    // No marker on a map without the marker's level; the map stays at its top.
    map->destroyMap();
    map = mapOf(json::array({level(1, 1, 300, 800)}), 7);
    EXPECT_FALSE(map->userView());
    EXPECT_FLOAT_EQ(map->y(), 0);
}

// The arrows are drawn by the game, not taken from the pack: they are drawn again after a loss of the
// GPU context.
TEST_F(MapMarkerTest, TheArrowComesBackAfterALossOfTheGpuContext) {
    Map* map = mapOf(json::array({level(1, 1, 300, 400)}), 1);
    driver->stepMs(400);
    // The map's top is at -150: the arrow crosses the gap between the photo (bottom at 380) and the
    // button (top at 400) at screen height 240.
    ASSERT_FLOAT_EQ(map->y(), -150);
    ASSERT_TRUE(frame().near(330, 240, MapArrow::COLOR));
    ASSERT_FALSE(frame().near(300, 240, MapArrow::COLOR));
    driver->app().painter()->loseContext();
    EXPECT_TRUE(frame().near(330, 240, MapArrow::COLOR));
}

TEST_F(MapMarkerTest, AMoveGlidesForASecondWhileTheMapJumpsAtOnce) {
    Map* map = mapOf(json::array({level(1, 1, 300, 400), level(2, 1, 300, 700)}), 1);
    MapLevelUserView* user = map->userView();
    ASSERT_TRUE(user);
    ASSERT_EQ(centreOf(user), (platform::Point{330, 320}));
    int calls = 0;
    map->moveUserToLevel(2, [&] { ++calls; });
    // Level 2's top at 700 comes to (500 - 700) - 250.
    EXPECT_FLOAT_EQ(map->y(), -450);
    EXPECT_FALSE(user->arrow()->visible());
    driver->stepMs(500);
    EXPECT_NEAR(user->x(), 330, 0.5);
    EXPECT_NEAR(user->y(), (320 + 620) / 2.f, 0.5);
    EXPECT_EQ(calls, 0);
    driver->stepMs(500);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(centreOf(user), (platform::Point{330, 620}));
    EXPECT_TRUE(user->arrow()->visible());
    EXPECT_FLOAT_EQ(user->arrow()->rotation(), 0);
    driver->stepMs(2000);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(map->isUserMoving());

    // A level with no button here: the callback at once, the map and the marker stay.
    map->moveUserToLevel(99, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(centreOf(user), (platform::Point{330, 620}));
    EXPECT_FLOAT_EQ(map->y(), -450);
}

TEST_F(MapMarkerTest, ASecondMoveFinishesTheFirst) {
    Map* map = mapOf(json::array({level(1, 1, 300, 400), level(2, 1, 300, 700)}), 1);
    MapLevelUserView* user = map->userView();
    std::vector<int> done;
    map->moveUserToLevel(2, [&] { done.push_back(2); });
    driver->stepMs(300);
    map->moveUserToLevel(1, [&] {
        done.push_back(1);
        EXPECT_EQ(centreOf(user), (platform::Point{330, 320}));
    });
    EXPECT_EQ(done, std::vector<int>{2});
    EXPECT_FLOAT_EQ(map->y(), -150);
    driver->stepMs(500);
    EXPECT_NEAR(user->y(), (620 + 320) / 2.f, 0.5);
    driver->stepMs(600);
    EXPECT_EQ(done, (std::vector<int>{2, 1}));

    // A move whose callback starts the next one: each ends once.
    done.clear();
    map->moveUserToLevel(2, [&] {
        done.push_back(2);
        map->moveUserToLevel(1, [&] { done.push_back(1); });
    });
    driver->stepMs(2100);
    EXPECT_EQ(done, (std::vector<int>{2, 1}));
}

// The after-win sequence waits for the move's end with the lobby locked: whatever ends the move early,
// its callback runs once, on the next frame, never inside the teardown.
TEST_F(MapMarkerTest, ARebuildOrTheEndOfTheMapDuringAMoveStillCallsBackOnce) {
    const char* const ways[] = {"destroyMap", "clearLevels", "updateView", "showUser"};
    for (const std::string way : ways) {
        SCOPED_TRACE(way);
        Map* map = mapOf(json::array({level(1, 1, 300, 400), level(2, 1, 300, 700)}), 1);
        int calls = 0;
        map->moveUserToLevel(2, [&] { ++calls; });
        driver->stepMs(500);
        if (way == "destroyMap")
            map->destroyMap();
        else if (way == "clearLevels")
            map->clearLevels();
        else if (way == "updateView")
            map->updateView();
        else
            map->showUser(*map->getMapLevel(1));
        EXPECT_EQ(calls, 0);
        driver->stepFrames(1);
        EXPECT_EQ(calls, 1);
        driver->stepMs(2000);
        EXPECT_EQ(calls, 1);
        if (way == "updateView" || way == "showUser") {
            // The marker placed without a glide on the marker's level, which has not changed.
            ASSERT_TRUE(map->userView());
            EXPECT_FALSE(map->isUserMoving());
            EXPECT_EQ(centreOf(map->userView()), (platform::Point{330, 320}));
        }
        if (Map::instance()) Map::instance()->destroyMap();
    }
}

TEST_F(MapMarkerTest, TheFirstFriendOnALevelHangsUnderItsButton) {
    SNConnection::create(SNConnection::PLATFORM_VK);
    for (const auto& [id, first] : {std::pair{"a", "Bob"}, {"b", "Eve"}, {"c", "Kim"}})
        addAppFriend(id, first, "Stone");
    Friends::updateFriends(
        json::array({{{"id", "a"}, {"level", 3}}, {{"id", "b"}, {"level", 3}}, {{"id", "c"}, {"level", 2}}}));
    setPlayerLevel(3);
    Map* map = mapOf(json::array({level(1, 1, 100, 100), level(2, 1, 300, 100), level(3, 1, 300, 300)}), 3);

    ASSERT_EQ(map->friendsPlaces().size(), 2u);
    const auto* button = map->getMapLevel(3);
    auto* place = dynamic_cast<MapFriendsPlaceView*>(driver->find("map_friends_3"));
    ASSERT_TRUE(place);
    ASSERT_TRUE(place->photo());
    EXPECT_EQ(place->photo()->hint, "Bob Stone");
    // The pointer's tool-tip finds the name from any part of the photo.
    EXPECT_EQ(HintCarrier::hintOf(HintCarrier::hintObjectOf(place->photo()->frame())), "Bob Stone");
    EXPECT_EQ(driver->find("map_friends_1"), nullptr);
    // Just below its button in drawing order, as wide as the button, its arrow's tip on the button's
    // bottom edge.
    EXPECT_EQ(map->childIndex(place) + 1, map->childIndex(const_cast<MapLevel*>(button)));
    const platform::Rect b = place->bounds(map);
    EXPECT_NEAR(b.width, button->bgWidth(), 0.01);
    EXPECT_NEAR(b.x + b.width / 2, 330, 0.5);
    EXPECT_NEAR(b.y, 360, 1);
    const platform::Rect arrow = place->arrow()->bounds(map);
    EXPECT_NEAR(arrow.y, 360, 1);
    EXPECT_LT(arrow.y, place->photo()->bounds(map).y);
}

// The player stands on the last level of episode 2, won or not.
void MapMarkerTest::doorOfLastLevel(bool won) {
    setPlayerLevel(15);
    json last = level(15, 2, 400, 300);
    if (won) last["complete"] = {{"score", 100}, {"stars", 2}};
    Map* map = mapOf(json::array({level(14, 2, 300, 300), last}), 15);
    openWindowsOnTop();
    ASSERT_EQ(Map::currentEpisode(), 2);
    auto* door = dynamic_cast<MapDor*>(driver->find("map_door"));
    ASSERT_TRUE(door);
    EXPECT_EQ(map->door(), door);
    EXPECT_EQ(door->skin().normal, "door_2");
    EXPECT_EQ(centreOf(door), (platform::Point{378, 150}));
    EXPECT_EQ(door->hint, "The way to the next chapter");
    ASSERT_TRUE(door->light());
    EXPECT_EQ(door->childIndex(door->light()), 0);
    EXPECT_LT(map->childIndex(door), map->childIndex(map->userView()));
    EXPECT_EQ(door->pointer() != nullptr, won);
    EXPECT_EQ(door->openButton() != nullptr, won);
    if (won) {
        EXPECT_FLOAT_EQ(door->pointer()->rotation(), std::numbers::pi_v<float>);
        EXPECT_NEAR(door->pointer()->x(), -25, 0.5);
        EXPECT_NEAR(door->pointer()->y(), -25, 0.5);
        driver->stepMs(1000);
        EXPECT_NEAR(door->pointer()->x(), -35, 0.5);
        driver->stepMs(1000);
        EXPECT_NEAR(door->pointer()->x(), -25, 0.5);
        EXPECT_FLOAT_EQ(door->openButton()->scaleX(), MapDor::OPEN_SCALE);
        EXPECT_EQ(door->openButton()->labelField()->text(), "Open");
        EXPECT_LT(door->openButton()->bounds(door).bottom(), 0.5);
    }
    const size_t before = played().size();
    driver->tap(won ? static_cast<platform::DisplayObject*>(driver->find("map_door_open")) : door);
    driver->stepFrames(2);
    EXPECT_EQ(WindowHelper::isWndShown<NewChapterWindow>(), won);
    const std::vector<std::string> sounds = played();
    EXPECT_EQ(std::vector<std::string>(sounds.begin() + long(before), sounds.end()),
              std::vector<std::string>{"ClickGreenKnob"});
    // The door's light and pointer stop with it.
    if (BaseWindow* window = WindowHelper::getActiveWindow()) WindowHelper::hide(window);
    map->destroyMap();
    driver->stepFrames(1);
    EXPECT_EQ(driver->juggler().size(), 0u);
}

TEST_F(MapMarkerTest, TheDoorOfAWonEpisodeEndPointsAndOpensTheNextChapter) {
    doorOfLastLevel(true);
}

TEST_F(MapMarkerTest, TheDoorOfAnEpisodeNotWonOnlySounds) {
    doorOfLastLevel(false);
}

TEST_F(MapMarkerTest, TheDoorLooksAgainAtEachTap) {
    setPlayerLevel(15);
    Map* map = mapOf(json::array({level(15, 2, 400, 300)}), 15);
    openWindowsOnTop();
    MapDor* door = map->door();
    ASSERT_TRUE(door);
    ASSERT_FALSE(door->pointer());
    (*Levels::getLevelsByID(15))["complete"] = {{"score", 100}, {"stars", 1}};
    driver->tap(door);
    driver->stepFrames(2);
    EXPECT_TRUE(door->pointer());
    EXPECT_TRUE(door->openButton());
    EXPECT_TRUE(WindowHelper::isWndShown<NewChapterWindow>());
}

TEST_F(MapMarkerTest, OnlyThePlayersOwnEpisodeHasADoorAndOnlyBetweenTheFirstAndTheLast) {
    struct Case {
        int playerLevel, shown;
        bool door;
    };
    const Case cases[] = {
        {3, 1, false},  // the first episode has none
        {9, 2, true},   // the player's episode
        {9, 3, false},  // another episode's map
        {20, 3, true},  // the last episode of today's data still has its door
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.playerLevel) + " on map " + std::to_string(c.shown));
        setPlayerLevel(c.playerLevel);
        holdLevels(json::array({level(3, 1, 100, 100), level(9, 2, 100, 100), level(20, 3, 100, 100)}));
        Map* map = build(750, 500);
        Map::loadMap(c.shown);
        driver->stepFrames(2);
        ASSERT_EQ(Map::currentEpisode(), c.shown);
        EXPECT_EQ(map->door() != nullptr, c.door);
        map->destroyMap();
    }
    // The last episode's new-chapter window opens nothing.
    openWindowsOnTop();
    setPlayerLevel(24);
    EXPECT_EQ(NewChapterWindow::show(), nullptr);
    setPlayerLevel(15);
    EXPECT_NE(NewChapterWindow::show(), nullptr);
}

}  // namespace
