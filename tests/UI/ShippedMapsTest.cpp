#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "UI/Map.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/mapElements/MapDor.h"
#include "UI/mapElements/MapLevel.h"
#include "support/GameFixture.h"

namespace {

// The shipped levels on the lobby's maps, as a new player sees them.
class ShippedMapsTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
        platform::Files::clearRedirects();
    }
    static bool settledInLobby() {
        return MainView::instance() && MainView::instance()->isScreenLobby() && Map::instance() &&
               Map::pendingLoads() == 0 && !InGameLoaderAnimation::registered();
    }
    void snapshot(const std::string& name) {
        const std::string dir = std::string(MATCH3_BINARY_DIR) + "/snapshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(driver->snapshot(dir + "/" + name + ".png"));
    }
    // The ids of the map's buttons, each checked to stand where its record puts it.
    static std::vector<int> buttonsInPlace() {
        std::vector<int> ids;
        for (const auto& [id, button] : Map::instance()->mapLevels()) {
            const auto& at = (*button->levelData())["coords_in_lobby"];
            EXPECT_EQ(int(button->x()), int(at[0].get<int>() * Dimansion::scaleMap())) << "level " << id;
            EXPECT_EQ(int(button->y()), int(at[1].get<int>() * Dimansion::scaleMap())) << "level " << id;
            ids.push_back(id);
        }
        return ids;
    }
};

std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int id = from; id <= to; ++id) out.push_back(id);
    return out;
}

TEST_F(ShippedMapsTest, ANewPlayerSeesLevelsOneToFiveOnTheFirstMapAndEachEpisodeHasItsButtons) {
    for (const auto& [w, h] : {std::pair{640, 960}, std::pair{960, 640}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        start(pack(), w, h);
        ASSERT_TRUE(reachMenu()) << AppLog::text();
        driver->tap(Menu::instance()->playButton());
        ASSERT_TRUE(stepUntil(settledInLobby, 600)) << AppLog::text();
        driver->stepFrames(120);
        EXPECT_EQ(Map::currentEpisode(), 1);
        EXPECT_EQ(buttonsInPlace(), range(1, 5));
        snapshot("map_levels_1_" + size);
        const std::pair<int, int> episodes[] = {{6, 30}, {31, 55}, {56, 80}, {81, 105}, {106, 130}};
        for (int e = 2; e <= 6; ++e) {
            Map::loadMap(e);
            ASSERT_TRUE(stepUntil([] { return Map::pendingLoads() == 0; }, 600)) << AppLog::text();
            driver->stepFrames(30);
            EXPECT_EQ(buttonsInPlace(), range(episodes[e - 2].first, episodes[e - 2].second))
                << "episode " << e;
            snapshot("map_levels_" + std::to_string(e) + "_" + size);
        }
        TearDown();
        SetUp();
    }
}

// What a touch at the point lands on first, and whether that is the target or a part of it.
bool reachesAt(platform::TestDriver& driver, platform::DisplayObject* target, platform::Point p) {
    for (platform::DisplayObject* o = driver.stage().hitTest(p); o; o = o->parent())
        if (o == target) return true;
    return false;
}

std::string hitAt(platform::TestDriver& driver, platform::Point p) {
    std::string chain;
    for (platform::DisplayObject* o = driver.stage().hitTest(p); o; o = o->parent())
        chain += std::string(o->typeName()) + " \"" + o->name() + "\" < ";
    return chain.empty() ? "nothing" : chain;
}

// With the map centred on a level as the game centres it (the marker's level, after a win, after a
// rebuild), no lobby control covers the middle of the level's button: the player taps it without
// dragging the map first. The same for the door, with the player on the episode's last level won.
TEST_F(ShippedMapsTest, EveryLevelButtonAndDoorIsFreeToTapWithTheMapCentredOnItUprightAndWide) {
    const std::pair<int, int> episodes[] = {{1, 5}, {6, 30}, {31, 55}, {56, 80}, {81, 105}, {106, 130}};
    for (const auto& [w, h] : {std::pair{640, 960}, std::pair{960, 640}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        for (int e = 1; e <= 6; ++e) {
            SCOPED_TRACE(size + ", episode " + std::to_string(e));
            const auto [first, last] = episodes[e - 1];
            FakeServer::saveUserDB({{"level", last}});
            for (int id = 1; id <= last; ++id)
                FakeServer::saveLevelCompletedDB({{"id", id}, {"score", 5000}, {"stars", 2}});
            start(pack(), w, h);
            ASSERT_TRUE(reachMenu()) << AppLog::text();
            driver->tap(Menu::instance()->playButton());
            ASSERT_TRUE(stepUntil(settledInLobby, 600)) << AppLog::text();
            driver->stepFrames(150);  // the transition loader has faded out
            ASSERT_EQ(Map::currentEpisode(), e);
            ASSERT_EQ(buttonsInPlace(), range(first, last));
            for (const auto& [id, button] : Map::instance()->mapLevels()) {
                Map::instance()->centerOnLevel(id);
                driver->stepFrames(1);
                const platform::Point middle = platform::TestDriver::centreOf(button);
                EXPECT_TRUE(reachesAt(*driver, button, middle))
                    << "level " << id << " is covered: a touch lands on " << hitAt(*driver, middle);
            }
            if (MapDor* door = Map::instance()->door()) {
                Map::instance()->centerOnLevel(last);
                driver->stepFrames(1);
                ASSERT_TRUE(door->openButton()) << "the finished episode's door offers no opening";
                for (platform::DisplayObject* part :
                     {static_cast<platform::DisplayObject*>(door),
                      static_cast<platform::DisplayObject*>(door->openButton())}) {
                    const platform::Point middle = platform::TestDriver::centreOf(part);
                    EXPECT_TRUE(reachesAt(*driver, door, middle))
                        << "the door is covered: a touch lands on " << hitAt(*driver, middle);
                }
            } else {
                EXPECT_TRUE(e == 1 || e == 6) << "no door";
            }
            TearDown();
            SetUp();
        }
    }
}

}  // namespace
