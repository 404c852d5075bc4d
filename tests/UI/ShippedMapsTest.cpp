#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "UI/Lobby.h"
#include "UI/Map.h"
#include "UI/elements/ChallengeLobbyButton.h"
#include "UI/elements/ChestButton.h"
#include "UI/elements/ComicsButton.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ViralButton.h"
#include "UI/mapElements/BaseMapAnimationLayer.h"
#include "UI/mapElements/MapAnimations1.h"
#include "UI/mapElements/MapDor.h"
#include "UI/mapElements/MapLevel.h"
#include "UI/panels/LobbyLifePanel.h"
#include "UI/panels/LobbyMoneyPanel.h"
#include "UI/panels/MapsPreviewPanel.h"
#include "UI/panels/SettingsPanel.h"
#include "platform/display/Image.h"
#include "support/FixtureLevels.h"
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
    for (const auto& [w, h] : {std::pair{640, 960}, std::pair{540, 960}, std::pair{960, 640}}) {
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

std::string describe(const platform::Rect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ") " +
           std::to_string(int(r.width)) + " x " + std::to_string(int(r.height));
}

bool overlap(const platform::Rect& a, const platform::Rect& b) {
    return !a.intersection(b).empty();
}

// A rectangle of the object's own space in another's (nullptr: the stage's).
platform::Rect inSpace(const platform::DisplayObject& o, const platform::Rect& local,
                       const platform::DisplayObject* space) {
    return o.transformationMatrixTo(space).transformRect(local);
}

platform::Rect faceOf(const BaseButton& button, const platform::DisplayObject* space) {
    const platform::Texture& face = button.upTexture();
    return inSpace(button, {0, 0, float(face.width()), float(face.height())}, space);
}

// What a level button shows: its face and the stars above it.
platform::Rect buttonBox(const MapLevel& button, const platform::DisplayObject* space = nullptr) {
    platform::Rect box = faceOf(button, space);
    for (const platform::Image* star : button.stars()) box = box.united(star->bounds(space));
    return box;
}

// The door's picture and, on a finished episode, its open button.
platform::Rect doorBox(const MapDor& door, const platform::DisplayObject* space = nullptr) {
    platform::Rect box = faceOf(door, space);
    if (door.openButton()) box = box.united(door.openButton()->bounds(space));
    return box;
}

// The lobby's own controls on the stage as they stand, Play Now at the top of its breath and the
// settings with their strip closed.
std::vector<std::pair<std::string, platform::Rect>> lobbyControls() {
    const Lobby& lobby = *Lobby::instance();
    std::vector<std::pair<std::string, platform::Rect>> out;
    const std::pair<const char*, const platform::DisplayObject*> parts[] = {
        {"coins", lobby.moneyPanel()},
        {"lives", lobby.lifePanel()},
        {"chest", lobby.btnChest()},
        {"help", lobby.btnHelp()},
        {"comics", lobby.btnComics()},
        {"challenges", lobby.btnChallenges()},
        {"settings", lobby.settings()->gear()},
        {"maps", lobby.mapsPreview()->button()}};
    for (const auto& [name, part] : parts) out.emplace_back(name, part->bounds(nullptr));
    const PlayNowButton& play = *lobby.playButton();
    const platform::Rect now = play.bounds(nullptr);
    const float grow = (play.baseScale() + PlayNowButton::PULSE_AMPLITUDE) / play.scaleX();
    const float w = now.width * grow, h = now.height * grow;
    out.emplace_back("play", platform::Rect{now.x + (now.width - w) / 2, now.y + (now.height - h) / 2, w, h});
    return out;
}

// Which of the lobby's controls cover any part of the box, or an empty text when none does.
std::string coveredBy(const platform::Rect& box) {
    std::string by;
    for (const auto& [name, control] : lobbyControls())
        if (overlap(box, control)) by += " " + name + " " + describe(control);
    return by;
}

// A level set and its episodes' first and last levels.
struct LevelSet {
    const char* name;
    bool shipped;  // else the tests' own set
    std::vector<std::pair<int, int>> episodes;
};
void PrintTo(const LevelSet& set, std::ostream* out) {
    *out << set.name;
}

class LevelSetMapsTest : public ShippedMapsTest, public ::testing::WithParamInterface<LevelSet> {
  protected:
    void SetUp() override {
        ShippedMapsTest::SetUp();
        if (!GetParam().shipped) {
            platform::Files::redirectApp("settings/levels.json", kFixtureLevelsFile);
            platform::Files::redirectApp("settings/episodes.json", kFixtureEpisodesFile);
        }
    }
};

// With the map centred on a level as the game centres it (the marker's level, after a win, after a
// rebuild), the level's button, with the widest arc of stars, stands wholly clear of the lobby's
// controls and a touch on its middle reaches it: the player sees the whole button and taps it
// without dragging the map first. The same for the door, with the player on the episode's last level
// won. On phones and a tablet, upright and wide; the shipped levels and the tests' own, whose screens
// the other tests tap through.
TEST_P(LevelSetMapsTest, EveryLevelButtonAndDoorStandsWhollyClearOfTheLobbysControlsUprightAndWide) {
    const std::vector<std::pair<int, int>>& episodes = GetParam().episodes;
    // Upright: a phone, the game's own window, a larger window of the same shape and a small phone;
    // wide: the first two turned, and a tablet.
    const std::pair<int, int> sizes[] = {{640, 960}, {540, 960}, {720, 1280}, {480, 800},
                                         {960, 640}, {960, 540}, {1024, 768}};
    for (const auto& [w, h] : sizes) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        for (int e = 1; e <= int(episodes.size()); ++e) {
            SCOPED_TRACE(size + ", episode " + std::to_string(e));
            const auto [first, last] = episodes[size_t(e - 1)];
            FakeServer::saveUserDB({{"level", last}});
            for (int id = 1; id <= last; ++id)
                FakeServer::saveLevelCompletedDB({{"id", id}, {"score", 9000}, {"stars", 3}});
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
                const platform::Rect box = buttonBox(*button);
                EXPECT_EQ(coveredBy(box), "") << "level " << id << " at " << describe(box);
                const platform::Point middle = platform::TestDriver::centreOf(button);
                EXPECT_TRUE(reachesAt(*driver, button, middle))
                    << "level " << id << " is covered: a touch lands on " << hitAt(*driver, middle);
            }
            if (MapDor* door = Map::instance()->door()) {
                Map::instance()->centerOnLevel(last);
                driver->stepFrames(1);
                ASSERT_TRUE(door->openButton()) << "the finished episode's door offers no opening";
                const platform::Rect box = doorBox(*door);
                EXPECT_EQ(coveredBy(box), "") << "the door at " << describe(box);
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

INSTANTIATE_TEST_SUITE_P(
    LevelSets, LevelSetMapsTest,
    ::testing::Values(LevelSet{"shipped", true, {{1, 5}, {6, 30}, {31, 55}, {56, 80}, {81, 105}, {106, 130}}},
                      LevelSet{"tests", false, {{1, 5}, {6, 15}, {16, 24}}}),
    [](const ::testing::TestParamInfo<LevelSet>& info) { return std::string(info.param.name); });

// Each clip and picture of a map's decoration stands on open ground: none lies under a level button
// or the door, where it would be lost or read as a part of them. The twinkling stars, the light
// shafts and the rainbow that arcs over the whole meadow are meant to play over everything and are
// left out.
TEST_F(ShippedMapsTest, NoPieceOfAMapsDecorationLiesUnderALevelButtonOrTheDoor) {
    const int lastOf[] = {5, 30, 55, 80, 105, 130};
    for (int e = 1; e <= 6; ++e) {
        SCOPED_TRACE("episode " + std::to_string(e));
        FakeServer::saveUserDB({{"level", lastOf[e - 1]}});
        for (int id = 1; id <= lastOf[e - 1]; ++id)
            FakeServer::saveLevelCompletedDB({{"id", id}, {"score", 5000}, {"stars", 2}});
        start(pack(), 640, 960);
        ASSERT_TRUE(reachMenu()) << AppLog::text();
        driver->tap(Menu::instance()->playButton());
        ASSERT_TRUE(stepUntil(settledInLobby, 600)) << AppLog::text();
        Map* map = Map::instance();
        ASSERT_EQ(Map::currentEpisode(), e);
        auto* layer = dynamic_cast<BaseMapAnimationLayer*>(map->decoration());
        ASSERT_TRUE(layer);
        std::vector<std::pair<std::string, platform::Rect>> taken;
        for (const auto& [id, button] : map->mapLevels())
            taken.emplace_back("level " + std::to_string(id), faceOf(*button, map));
        if (MapDor* door = map->door()) taken.emplace_back("the door", doorBox(*door, map));
        const auto skipped = [&](const platform::DisplayObject* o) {
            const auto isIn = [o](const auto& list) {
                return std::find(list.begin(), list.end(), o) != list.end();
            };
            return isIn(layer->stars()) || isIn(layer->lights()) ||
                   o->name() == MapAnimations1::RAINBOW_TEXTURE;
        };
        int pieces = 0;
        for (int i = 0; i < layer->numChildren(); ++i) {
            const platform::DisplayObject* piece = layer->childAt(i);
            if (skipped(piece)) continue;
            ++pieces;
            const platform::Rect box = piece->bounds(map);
            for (const auto& [what, spot] : taken)
                EXPECT_FALSE(overlap(box, spot))
                    << piece->typeName() << " \"" << piece->name() << "\" at " << describe(box)
                    << " lies under " << what << " at " << describe(spot);
        }
        EXPECT_GT(pieces, 0);
        TearDown();
        SetUp();
    }
}

}  // namespace
