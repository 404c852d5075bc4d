#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "UI/LevelComplete.h"
#include "UI/Lobby.h"
#include "UI/Map.h"
#include "UI/Menu.h"
#include "UI/elements/BaseCheckBox.h"
#include "UI/elements/CheckButton.h"
#include "UI/elements/ChestButton.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/shopelements/BuyBoosterButton.h"
#include "UI/elements/shopelements/BuyForCoinsMiddleButton.h"
#include "UI/elements/shopelements/ShopPanelBoosterItem.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/mapElements/MapLevel.h"
#include "UI/mapElements/MapLevelUserView.h"
#include "UI/panels/LobbyMoneyPanel.h"
#include "UI/panels/shoppanels/ShopPanelBoosters.h"
#include "UI/window/ChestWindow.h"
#include "UI/window/LevelInfoWindow.h"
#include "UI/window/LoosePopupWindow.h"
#include "UI/window/NoLifesWindow.h"
#include "UI/window/OutOfWindow.h"
#include "UI/window/PreStartWindow.h"
#include "UI/window/PurchaseResultWindow.h"
#include "UI/window/ShopWindow.h"
#include "UI/window/WinPopupWindow.h"
#include "fakeServerPkg/ModelsDB/UserDB.h"
#include "helpers/WindowHelper.h"
#include "logicGame/MainGame.h"
#include "logicGame/tutorial/Tutorial.h"
#include "logicGame/view/panels/BoosterAcceptPanel.h"
#include "logicGame/view/panels/BoosterItem.h"
#include "logicGame/view/panels/GameMovesPanel.h"
#include "managers/Language.h"
#include "platform/core/Random.h"
#include "support/DeviceDays.h"
#include "support/FixtureLevels.h"
#include "support/GameFixture.h"
#include "support/LevelPlayer.h"

namespace {

using nlohmann::json;

struct Screen {
    int width;
    int height;
};

// The game played as a player plays it, from a fresh device: the title menu, the lobby and its
// map, the level card, the level itself by touch, and the windows after it, offline on the
// device's own game server, with the data pack's pictures and the device clock in the test's
// hands. Every screen on the way is saved as a picture under journey/ in the build folder.
class JourneyTest : public GameFixture, public ::testing::WithParamInterface<Screen> {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
        // The store is a file, as on a device, so that a new run reads what the last one wrote.
        LocalConnection::reset();
        LocalConnection::open(home.path() / "device");
        now = noonOf(14);
        UserDB::setClock([this] { return now; });
    }
    void TearDown() override {
        GameFixture::TearDown();
        UserDB::setClock(nullptr);
    }

    int width() const { return GetParam().width; }
    int height() const { return GetParam().height; }
    void boot() {
        start(pack(), width(), height());
        ASSERT_TRUE(reachMenu()) << AppLog::text();
        driver->stepFrames(90);  // the gear's first slide and the title's drop have passed
    }
    // Saves what the screen shows now, numbered in the order of the journey.
    void shot(const std::string& name) {
        const auto dir = std::filesystem::path(MATCH3_BINARY_DIR) / "journey";
        std::filesystem::create_directories(dir);
        char number[16];
        std::snprintf(number, sizeof number, "%02d_", ++shots);
        const auto file =
            dir / (number + name + "_" + std::to_string(width()) + "x" + std::to_string(height()) + ".png");
        EXPECT_TRUE(driver->snapshot(file.string())) << file;
    }
    // What a touch at the point lands on, for the failure messages.
    std::string hitAt(platform::Point p) {
        std::string chain;
        for (platform::DisplayObject* o = driver->stage().hitTest(p); o; o = o->parent())
            chain += std::string(o->typeName()) + " \"" + o->name() + "\" < ";
        return chain.empty() ? "nothing" : chain;
    }
    // Where the game stands, for the failure messages.
    static std::string state() {
        const MainView& v = *MainView::instance();
        const BaseWindow* w = WindowHelper::getActiveWindow();
        return std::string(v.isScreenMenu()    ? "menu"
                           : v.isScreenLobby() ? "lobby"
                           : v.isScreenGame()  ? "level"
                                               : "?") +
               ", window " + (w ? w->typeName() : "none") + "\n" + AppLog::text();
    }
    template <class W>
    static W* top() {
        return dynamic_cast<W*>(WindowHelper::getActiveWindow());
    }
    // The window on top once it has dropped in; null when none of that kind came.
    template <class W>
    W* opened(int frames = 600) {
        const bool ok = stepUntil(
            [] {
                auto* w = top<W>();
                return w && w->windowState() == BaseWindow::WindowState::Open &&
                       !InGameLoaderAnimation::registered();
            },
            frames);
        if (!ok) return nullptr;
        driver->stepMs(int(InGameLoaderAnimation::FADE_OUT_SECONDS * 1000) + 50);
        return top<W>();
    }
    // The lobby shown with its map, the transition loader faded out, taking touches.
    bool settledInLobby() {
        const bool shown = stepUntil(
            [] {
                return MainView::instance()->isScreenLobby() && Lobby::instance() && Map::instance() &&
                       Map::pendingLoads() == 0 && !InGameLoaderAnimation::registered() &&
                       Lobby::instance()->touchable();
            },
            900);
        driver->stepFrames(120);
        return shown;
    }
    // Whether a touch at the object's middle reaches it.
    bool reaches(platform::DisplayObject* target) {
        for (platform::DisplayObject* o = driver->stage().hitTest(platform::TestDriver::centreOf(target)); o;
             o = o->parent())
            if (o == target) return true;
        return false;
    }
    // From the lobby: the player's level by its button on the map, its card, and Play on it; the
    // level screen once its pre-start window has gone by itself. Where the lobby's own buttons cover
    // the level's button (the test levels lie where they were before the map's road was redrawn),
    // the lobby's Play starts the level without its card.
    void playFromLobby(int level) {
        ASSERT_EQ(Map::currentLevel(), level);
        MapLevel* button = Map::instance()->getMapLevel(level);
        ASSERT_TRUE(button);
        Map::instance()->centerOnLevel(level);
        driver->stepFrames(2);
        if (reaches(button)) {
            driver->tap(button);
            auto* card = opened<LevelInfoWindow>(120);
            ASSERT_TRUE(card) << state();
            EXPECT_EQ(card->levelData()->value("id", 0), level);
            shot("level_" + std::to_string(level) + "_card");
            driver->tap(card->playButton());
        } else {
            driver->tap(Lobby::instance()->playButton());
        }
        ASSERT_TRUE(
            stepUntil([] { return MainView::instance()->isScreenGame() && MainGame::instance(); }, 900))
            << AppLog::text();
        ASSERT_TRUE(opened<PreStartWindow>(300)) << AppLog::text();
        shot("level_" + std::to_string(level) + "_pre_start");
        ASSERT_TRUE(
            stepUntil([] { return WindowHelper::countShownWindows() == 0 && LevelPlayer::waiting(); }, 900))
            << AppLog::text();
    }

    // The test's levels with one of them changed, for the rest of the run.
    void changeLevel(int id, const json& changes) {
        json levels = fixtureLevelSet();
        for (json& level : levels)
            if (level.value("id", 0) == id) level.update(changes);
        const auto file = app.path() / "levels.json";
        std::ofstream(file) << levels.dump();
        platform::Files::redirectApp("settings/levels.json", file);
    }
    // The device's player on a level, the levels before it won.
    static void seedDevice(json user) {
        const int level = user.value("level", 1);
        FakeServer::saveUserDB(user);
        for (int id = 1; id < level; ++id)
            FakeServer::saveLevelCompletedDB({{"id", id}, {"score", 5000}, {"stars", 2}});
        if (level > 1) LocalConnection::saveData(LocalConnection::DATA_TUTORIAL, {{"1", 1}});
    }
    void toLobby() {
        ASSERT_NO_FATAL_FAILURE(boot());
        driver->tap(Menu::instance()->playButton());
        ASSERT_TRUE(settledInLobby()) << AppLog::text();
        driver->stepFrames(60);
    }
    // Plays the level's moves out; the out-of-moves window once it has dropped in.
    OutOfWindow* runOutOfMoves(LevelPlayer& player) {
        player.playOut();
        EXPECT_FALSE(MainGame::instance()->isMainComplete());
        return opened<OutOfWindow>(900);
    }

    // The process ends and starts again on the same device: the store file is opened anew.
    void restart() {
        game.reset();
        driver.reset();
        resetAll();
        LocalConnection::reset();
        LocalConnection::open(home.path() / "device");
    }

    static constexpr int64_t DAY = 24 * 3600 * 1000LL;
    int64_t now = 0;
    int shots = 0;
};

TEST_P(JourneyTest, AFirstGameFromTheMenuThroughTheTutorialToTheSecondLevel) {
    platform::Random::Scope random(std::make_shared<platform::SeededRandom>(54));
    ASSERT_NO_FATAL_FAILURE(boot());
    shot("menu");
    driver->tap(Menu::instance()->playButton());
    ASSERT_TRUE(settledInLobby()) << AppLog::text();
    driver->stepFrames(60);
    shot("lobby");
    EXPECT_EQ(Match3::user().level(), 1);
    ASSERT_EQ(Map::currentLevel(), 1);

    ASSERT_NO_FATAL_FAILURE(playFromLobby(1));
    // The tutorial shows the swap to make, and then the task.
    ASSERT_TRUE(Tutorial::instance() && Tutorial::instance()->isOnScreen());
    shot("level_1_tutorial_swap");
    LevelPlayer player(*driver);
    ASSERT_TRUE(player.move());
    ASSERT_TRUE(stepUntil([] { return !Tutorial::instance()->isOnScreen(); }, 300))
        << "the swap takes the overlay";
    ASSERT_TRUE(stepUntil([] { return Tutorial::instance() && Tutorial::instance()->isOnScreen(); }, 1200))
        << AppLog::text();
    EXPECT_EQ(Tutorial::instance()->stepIndex(), 1);
    shot("level_1_tutorial_task");
    ASSERT_TRUE(player.move());
    EXPECT_FALSE(Tutorial::instance());
    shot("level_1_play");

    const int made = player.playOut();
    ASSERT_TRUE(MainGame::instance() && MainGame::instance()->isMainComplete())
        << made << " moves made, score " << MainGame::instance()->score();
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 3000)) << AppLog::text();

    auto* win = opened<WinPopupWindow>(600);
    ASSERT_TRUE(win) << AppLog::text();
    driver->stepMs(4500);  // the stars and the chest
    shot("level_1_won");
    driver->tap(win->closeButton());

    // The marker goes to level 2 and its card opens.
    auto* next = opened<LevelInfoWindow>(900);
    ASSERT_TRUE(next) << AppLog::text();
    EXPECT_TRUE(next->params().value<bool>("afterComplete", false));
    shot("level_2_card_after_win");
    EXPECT_EQ(Match3::user().level(), 2);
    EXPECT_EQ(Map::currentLevel(), 2);
    const MapLevelUserView* marker = Map::instance()->userView();
    const MapLevel* two = Map::instance()->getMapLevel(2);
    ASSERT_TRUE(marker && two);
    EXPECT_LT(std::abs(marker->x() - (two->x() + two->bgWidth() / 2.f)), 2.f * two->bgWidth());
    EXPECT_LT(std::abs(marker->y() - (two->y() + two->bgHeight() / 2.f)), 2.f * two->bgWidth());
    driver->tap(next->closeButton());
    ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 120));
    shot("lobby_on_level_2");
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyTest, ::testing::Values(Screen{640, 960}, Screen{960, 640}),
                         [](const ::testing::TestParamInfo<Screen>& p) {
                             return p.param.width < p.param.height ? "Upright" : "Wide";
                         });

}  // namespace
