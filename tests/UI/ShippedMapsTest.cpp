#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "UI/Map.h"
#include "UI/elements/PlayNowButton.h"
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

}  // namespace
