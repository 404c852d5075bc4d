#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "UI/Lobby.h"
#include "UI/Map.h"
#include "UI/Menu.h"
#include "UI/elements/CheckButton.h"
#include "UI/elements/PlainBackdrop.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/TaskPanelItem.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/mapElements/BaseMapAnimationLayer.h"
#include "UI/panels/TasksPanel.h"
#include "UI/window/ExitLevelWindow.h"
#include "UI/window/MessageWindow.h"
#include "UI/window/PreStartWindow.h"
#include "logicGame/MainGame.h"
#include "logicGame/data/GameData.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/manager/LevelClock.h"
#include "logicGame/view/FieldPanel.h"
#include "logicGame/view/FieldPanelMobile.h"
#include "logicGame/view/GameStage.h"
#include "logicGame/view/PossibleSwap.h"
#include "logicGame/view/elements/ScreenBackdrop.h"
#include "logicGame/view/panels/GameMovesPanel.h"
#include "logicGame/view/panels/GameScorePanel.h"
#include "logicGame/view/panels/LeftPanel.h"
#include "platform/display/Image.h"
#include "platform/display/TextureData.h"
#include "platform/tween/Juggler.h"
#include "support/LevelFixture.h"

// The level screen on the data pack, started from the lobby: its build, the pre-start window, the
// clock of a timed level and what its end leaves behind.
class LevelScreenTest : public LevelFixture {
  protected:
    // The pre-start window drops in, waits and drops out; a frame more lets its end run.
    static constexpr int PRE_START_MS = 400 + 2000 + 400 + 20;

    static PreStartWindow* preStart() {
        return dynamic_cast<PreStartWindow*>(WindowHelper::getActiveWindow());
    }
    static int moves() { return GameMovesPanel::instance()->moves(); }
    size_t playsOf(const std::string& name) const {
        return size_t(std::count_if(fake->plays().begin(), fake->plays().end(),
                                    [&](const auto& p) { return p.name == name; }));
    }
    void endSounds() {
        for (int ch = 0; ch < 32; ++ch) fake->finish(ch);
    }
    static std::filesystem::path shots() {
        const auto dir = std::filesystem::path(MATCH3_BINARY_DIR) / "snapshots";
        std::filesystem::create_directories(dir);
        return dir;
    }
};

TEST_F(LevelScreenTest, ALevelShowsItsTargetsAndThenTakesSwaps) {
    boot();
    startLevel(3);
    MainGame* level = MainGame::instance();
    ASSERT_TRUE(FieldPanel::instance());
    EXPECT_TRUE(level->contains(FieldPanel::instance()));
    EXPECT_FALSE(level->touchable());
    EXPECT_EQ(moves(), 25);

    driver->stepMs(990);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    driver->stepMs(20);
    PreStartWindow* window = preStart();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title()->text(), "Complete the tasks");
    TasksPanel* tasks = window->tasksPanel();
    ASSERT_EQ(tasks->firstRow()->numChildren(), 2);
    ASSERT_EQ(tasks->secondRow()->numChildren(), 1);
    EXPECT_EQ(tasks->items()[0]->targetId(), 1001);
    EXPECT_EQ(tasks->items()[1]->targetId(), 1002);
    EXPECT_EQ(tasks->items()[0]->text()->text(), "18");
    EXPECT_EQ(tasks->items()[2]->targetId(), StaticData::STARS);
    EXPECT_EQ(tasks->items()[2]->text()->text(), "1 star");
    EXPECT_EQ(playsOf("LvlTaskPopUpApear1"), 1u);

    driver->stepMs(PRE_START_MS - 100);
    EXPECT_TRUE(preStart()) << "still dropping out";
    EXPECT_FALSE(level->touchable());
    driver->stepMs(100);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    EXPECT_EQ(playsOf("LvlTaskPopUpDisapear1"), 1u);
    EXPECT_TRUE(level->touchable());
    EXPECT_FALSE(level->gameTimer()) << "a move level has no clock";

    ASSERT_TRUE(stepUntil([&] { return level->controller()->gameIsWait(); }));
    const auto swap = firstRunSwap(*level->model());
    ASSERT_TRUE(swap);
    FieldPanel* board = FieldPanel::instance();
    const int cols = level->model()->cols();
    driver->drag(platform::TestDriver::centreOf(board->getCellById(swap->first)),
                 platform::TestDriver::centreOf(board->getCellById(swap->second)));
    ASSERT_TRUE(stepUntil([&] { return moves() == 24; }, 60))
        << swap->first / cols << "," << swap->first % cols;

    // A move level adds moves to its counter, and leaving the application pauses nothing.
    level->addMoves(2);
    EXPECT_EQ(moves(), 26);
    driver->deactivate();
    driver->activate();
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    EXPECT_EQ(level->getOutBuyID(), 14);
    EXPECT_EQ(level->getWarningID(), 13);

    // Leaving in the middle of a turn ends what the turn's views run on every clock.
    ASSERT_TRUE(stepUntil([&] { return level->controller()->gameIsWait(); }));
    const auto next = firstRunSwap(*level->model());
    ASSERT_TRUE(next);
    driver->drag(platform::TestDriver::centreOf(board->getCellById(next->first)),
                 platform::TestDriver::centreOf(board->getCellById(next->second)));
    driver->stepMs(250);
    ASSERT_FALSE(level->controller()->gameIsWait());
    driver->back();
    auto* leave = dynamic_cast<ExitLevelWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(leave);
    driver->stepMs(420);
    driver->tap(leave->leaveButton());
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 60));
    EXPECT_FALSE(MainGame::juggler());
    EXPECT_EQ(ILevelHost::current(), nullptr);
    driver->stepMs(3000);
    endSounds();
    driver->stepMs(100);
    EXPECT_EQ(driver->runtime().liveCount(), 0u);
    const size_t plays = fake->plays().size();
    driver->stepMs(5000);
    EXPECT_EQ(fake->plays().size(), plays) << "no sound of the level after it";
}

TEST_F(LevelScreenTest, ATimedLevelCountsOnlyWhileNoWindowIsOpen) {
    boot();
    startLevel(22);
    MainGame* level = MainGame::instance();
    EXPECT_EQ(level->getOutBuyID(), 16);
    EXPECT_EQ(level->getWarningID(), 15);
    driver->stepMs(1010);
    ASSERT_TRUE(preStart());
    EXPECT_EQ(preStart()->title()->text(), "Complete the tasks in time");
    ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 200));
    EXPECT_EQ(moves(), 45);
    ASSERT_TRUE(level->gameTimer());
    driver->stepMs(980);
    EXPECT_EQ(moves(), 45) << "a new clock shows its seconds from its first tick";
    driver->stepMs(2040);
    EXPECT_EQ(moves(), 42);

    MessageWindow::show("a message");
    driver->stepMs(5000);
    EXPECT_EQ(moves(), 42);
    WindowHelper::getActiveWindow()->onCloseClick();
    ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 60));
    driver->stepMs(990);
    EXPECT_EQ(moves(), 42) << "a full second after the window has gone";
    driver->stepMs(20);
    EXPECT_EQ(moves(), 41);

    // Seconds bought or won start a new clock from the seconds shown.
    level->addMoves(5);
    driver->stepMs(1000);
    EXPECT_EQ(moves(), 45);
    EXPECT_EQ(level->gameTimer()->repeatCount(), 46);

    // Switching away opens the pause message, which holds the clock until the player closes it.
    driver->deactivate();
    auto* pause = dynamic_cast<MessageWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(pause);
    EXPECT_EQ(pause->message()->text(), "The game is paused");
    EXPECT_EQ(pause->cancelButton(), nullptr);
    EXPECT_TRUE(logHas("[MainGame] onDeactivate :: Game deactivated!!!"));
    driver->runtime().advanceMs(10000);  // the runtime clock runs on in the background
    driver->activate();
    EXPECT_EQ(moves(), 45);
    // A second switch while the message is up adds nothing.
    driver->deactivate();
    driver->activate();
    EXPECT_EQ(WindowHelper::countShownWindows(), 1);
    driver->stepMs(500);
    driver->tap(pause->okButton());
    ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 60));
    driver->stepMs(1010);
    EXPECT_EQ(moves(), 44);
}

// The leave window opened in the first second stays over the level while the pre-start window comes
// and goes: play begins under it, and the clock waits until it closes.
TEST_F(LevelScreenTest, AClockStartedUnderAWindowWaitsForItToClose) {
    boot();
    startLevel(22);
    driver->stepMs(500);
    driver->back();
    ASSERT_TRUE(WindowHelper::isWndShown<ExitLevelWindow>());
    driver->stepMs(510);
    ASSERT_TRUE(WindowHelper::isWndShown<PreStartWindow>());
    driver->stepMs(PRE_START_MS);
    ASSERT_FALSE(WindowHelper::isWndShown<PreStartWindow>());
    MainGame* level = MainGame::instance();
    ASSERT_TRUE(level->gameTimer()) << "play has begun";
    EXPECT_FALSE(level->gameTimer()->running());
    driver->stepMs(3000);
    EXPECT_EQ(moves(), 45);

    auto* leave = dynamic_cast<ExitLevelWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(leave);
    driver->tap(leave->backButton());
    ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 60));
    EXPECT_TRUE(level->gameTimer()->running());
    driver->stepMs(1010);
    EXPECT_EQ(moves(), 44);
}

// The back key during the pre-start window's wait starts its drop-out at once; play begins when it
// is gone, once, and its own timer closes nothing more.
TEST_F(LevelScreenTest, TheBackKeyClosesThePreStartWindowEarlyAndPlayBeginsOnce) {
    boot();
    startLevel(22);
    driver->stepMs(1010 + 400 + 500);
    ASSERT_TRUE(preStart());
    driver->back();
    driver->stepMs(420);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
    MainGame* level = MainGame::instance();
    EXPECT_TRUE(level->touchable());
    ASSERT_TRUE(level->gameTimer());
    driver->stepMs(3000);
    EXPECT_EQ(moves(), 42);
    EXPECT_EQ(playsOf("LvlTaskPopUpDisapear1"), 1u);
    const auto lines = logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[MainGame] startGame"), 1);
}

// Leaving within the first second returns to the lobby with nothing of the level following: no late
// pre-start window, no sound, nothing on any clock.
TEST_F(LevelScreenTest, LeavingInTheFirstSecondLeavesNothingBehind) {
    boot();
    platform::Juggler& global = driver->juggler();
    // The lobby's map decoration holds more or less at each moment of its cycles.
    auto besidesTheMap = [&global] {
        const auto* layer =
            Map::instance() ? dynamic_cast<BaseMapAnimationLayer*>(Map::instance()->decoration()) : nullptr;
        return global.size() - (layer ? layer->heldBy(global) : 0);
    };
    const size_t globalBefore = besidesTheMap();
    startLevel(3);
    EXPECT_EQ(ILevelHost::current(), MainGame::instance());
    EXPECT_TRUE(global.contains(MainGame::juggler()));
    driver->stepMs(500);
    driver->back();
    auto* leave = dynamic_cast<ExitLevelWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(leave);
    driver->stepMs(420);
    driver->tap(leave->leaveButton());
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 60));
    EXPECT_FALSE(MainGame::instance());
    EXPECT_FALSE(MainGame::juggler());
    EXPECT_FALSE(FieldPanel::instance());
    EXPECT_FALSE(LeftPanel::instance());
    EXPECT_FALSE(GameScorePanel::instance());
    EXPECT_FALSE(GameMovesPanel::instance());
    EXPECT_EQ(ILevelHost::current(), nullptr);

    driver->stepMs(5000);
    EXPECT_FALSE(logHas("PreStartWindow"));
    EXPECT_EQ(playsOf("LvlTaskPopUpApear1"), 0u);
    EXPECT_EQ(besidesTheMap(), globalBefore);
    endSounds();
    driver->stepMs(100);
    EXPECT_EQ(driver->runtime().liveCount(), 0u);
}

TEST_F(LevelScreenTest, ARecordThatCannotBePlayedBuildsNothingAndGoesBackToTheLobby) {
    boot();
    auto broken = std::make_shared<nlohmann::json>(nlohmann::json{{"id", 4}, {"move_limit", 20}});
    view().startUserLevel(broken, 0);
    ASSERT_TRUE(MainGame::instance());
    EXPECT_FALSE(MainGame::instance()->levelInfo());
    EXPECT_FALSE(FieldPanel::instance());
    EXPECT_FALSE(GameMovesPanel::instance());
    EXPECT_EQ(ILevelHost::current(), nullptr);
    EXPECT_TRUE(logHas("[MainGame] init :: level refused: level 4"));
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 60));
    driver->stepMs(3000);
    EXPECT_EQ(WindowHelper::countShownWindows(), 0);
}

// The backdrop is the map the player came from, blurred and scaled as the map is; without a map
// picture (none loaded, or it failed) it is a plain fill. The blurred map stays opaque to its
// border, so the stage's colour darkens none of the screen's edges.
TEST_F(LevelScreenTest, TheBackdropIsTheBlurredMapOrAPlainFill) {
    boot();
    ASSERT_TRUE(Map::mapBitmap());
    startLevel(3);
    auto* blurred = dynamic_cast<ScreenBackdrop*>(MainGame::instance()->backdrop());
    ASSERT_TRUE(blurred);
    EXPECT_EQ(MainGame::instance()->childIndex(blurred), 0);
    EXPECT_EQ(blurred->y(), 0);
    EXPECT_GE(blurred->width(), 640 - 1);
    EXPECT_GE(blurred->height(), 960 - 1);
    const std::vector<uint8_t>* pixels = platform::Texture::pixelsOf(*blurred->picture().texture().data());
    ASSERT_TRUE(pixels);
    EXPECT_TRUE(platform::TextureData::allOpaque(*pixels)) << "every pixel of the blurred map has full alpha";
    driver->stepFrames(1);
    view().switchScreen(MainView::SCREEN_LOBBY);
    ASSERT_FALSE(MainGame::instance());
    game.reset();
    driver.reset();
    resetAll();

    makeSmallApp();  // no map pictures
    start(app.path());
    ASSERT_TRUE(reachMenu());
    startLevel(3);
    EXPECT_TRUE(dynamic_cast<PlainBackdrop*>(MainGame::instance()->backdrop()));
}

// Turning the device lays the level out again: the board first, then the side panel in the band
// the board leaves, over a backdrop that covers the new screen.
TEST_F(LevelScreenTest, TurningTheDeviceLaysTheLevelOutAgain) {
    boot();
    startLevel(3);
    GameMovesPanel* moves = GameMovesPanel::instance();
    auto band = [] { return float(FieldPanelMobile::fieldTop()); };
    EXPECT_LE(moves->y() + moves->height(), band()) << "above the board when upright";
    driver->rotate();
    driver->stepFrames(1);
    ASSERT_TRUE(Dimansion::isLandscape());
    EXPECT_LE(moves->x() + moves->width(), band()) << "left of the board when wide";
    EXPECT_GE(MainGame::instance()->backdrop()->width(), 960 - 1);
    const platform::Rect board = FieldPanel::instance()->bounds(nullptr);
    EXPECT_GE(board.x, band() - 1);
    EXPECT_LE(board.bottom(), 640 + 1);
}

// The message that no move is left: Cancel lets the level go on, OK leaves it. A level whose result
// is decided starts no play any more.
TEST_F(LevelScreenTest, NoPossibleMoveAsksBeforeTheLevelIsLeft) {
    boot();
    startLevel(3);
    MainGame* level = MainGame::instance();
    ASSERT_TRUE(stepUntil([&] { return level->touchable(); }, 400));
    level->looseGameNoPossibleMoves();
    auto* message = dynamic_cast<MessageWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->message()->text(), Language::getString("no_possible_moves"));
    ASSERT_TRUE(message->cancelButton());
    driver->stepMs(420);
    driver->tap(message->cancelButton());
    driver->stepMs(2000);
    EXPECT_EQ(MainGame::instance(), level);
    EXPECT_FALSE(logHas("looseGame"));

    level->looseGameNoPossibleMoves();
    message = dynamic_cast<MessageWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(message);
    driver->stepMs(420);
    driver->tap(message->okButton());
    ASSERT_TRUE(logHas("[MainGame] looseGame :: loose_exit"));
    EXPECT_TRUE(level->isResultDecided());
    level->setTouchable(false);
    level->startGame();
    EXPECT_FALSE(level->touchable()) << "no play once the result is decided";
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 60));
}

// The targets block of the windows that show what has been reached: the main task panel's counts,
// and the stars reached, each with a red or green badge.
TEST_F(LevelScreenTest, WindowItemsShowWhatHasBeenReached) {
    boot();
    startLevel(3);
    // The mark a badge shows, by its place in the atlas.
    auto showsMark = [](const WindowTaskItem* item, const char* type) {
        const platform::Rect shown = item->check()->typeImg()->texture().region();
        const platform::Rect mark = Atlases::getTexture(CheckButton::markTexture(type)).region();
        return shown.x == mark.x && shown.y == mark.y && shown.width == mark.width;
    };
    auto block = [] {
        return std::make_unique<TasksPanel>(MainGame::instance()->levelData(),
                                            TasksPanel::itemClass<WindowTaskItem>(), true);
    };
    auto before = block();
    ASSERT_EQ(before->items().size(), 3u);
    EXPECT_EQ(before->items()[0]->text()->text(), "0/18");
    EXPECT_TRUE(showsMark(before->items()[0], CheckButton::TYPE_RED));
    EXPECT_TRUE(showsMark(before->items()[2], CheckButton::TYPE_RED));
    EXPECT_EQ(before->items()[2]->text()->text(), "1 star");
    EXPECT_FALSE(before->items()[2]->check()->touchable());
    EXPECT_EQ(before->items()[2]->current(), 0);

    MainGame::instance()->setScore(GameScorePanel::instance()->thresholds()[0]);
    auto after = block();
    EXPECT_EQ(after->items()[2]->current(), 1);
    EXPECT_TRUE(showsMark(after->items()[2], CheckButton::TYPE_GREEN));
    EXPECT_TRUE(showsMark(after->items()[0], CheckButton::TYPE_RED));
}

// The score only grows; the stars follow the level's thresholds and are never taken back.
TEST_F(LevelScreenTest, TheScoreFillsTheStarsItReaches) {
    boot();
    startLevel(3);
    GameScorePanel* panel = GameScorePanel::instance();
    const auto t = panel->thresholds();
    ASSERT_LT(t[0], t[1]);
    MainGame* level = MainGame::instance();
    level->setScore(t[1]);
    EXPECT_EQ(panel->stars(), 2);
    EXPECT_EQ(panel->scoreField()->text(), std::to_string(t[1]));
    level->setScore(t[0]);
    EXPECT_EQ(level->score(), t[1]) << "a lower score is refused";
    EXPECT_EQ(panel->stars(), 2);
    level->setScore(t[2] + 1);
    EXPECT_EQ(panel->stars(), 3);
}

TEST_F(LevelScreenTest, TheTargetsBlockShowsThreeTargetsAndTheStars) {
    boot();
    struct Case {
        const char* what;
        nlohmann::json targets;  // null: no "target_type"
        std::vector<int> firstRow, secondRow;
    };
    const std::vector<Case> cases{
        {"four pairs", {{1001, 5}, {10, 3}, {1211, 900}, {1002, 4}}, {1001, 10}, {1211, 1221}},
        {"score only", {{1211, 2500}}, {}, {1211, 1221}},
        {"no targets", nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        auto record = std::make_shared<nlohmann::json>(nlohmann::json{{"id", 1}});
        if (!c.targets.is_null()) (*record)["target_type"] = c.targets;
        TasksPanel panel(record, TasksPanel::itemClass<TaskPanelItem>(), true);
        auto ids = [](platform::DisplayObjectContainer* row) {
            std::vector<int> out;
            for (int k = 0; k < row->numChildren(); ++k)
                out.push_back(static_cast<WindowTaskItem*>(row->childAt(k))->targetId());
            return out;
        };
        EXPECT_EQ(ids(panel.firstRow()), c.firstRow) << c.what;
        EXPECT_EQ(ids(panel.secondRow()), c.secondRow) << c.what;
        EXPECT_TRUE(panel.background()) << c.what;
        if (c.secondRow.size() == 2) {
            auto* score = static_cast<WindowTaskItem*>(panel.secondRow()->childAt(0));
            EXPECT_EQ(score->text()->text(), std::to_string(c.targets.size() == 1 ? 2500 : 900) + " points");
            EXPECT_GT(panel.secondRow()->childAt(1)->x(), score->x() + score->width() - 1);
        }
    }
}

// A look at the level with its pre-start window, upright and wide.
TEST_F(LevelScreenTest, Snapshots) {
    for (auto [w, h] : {std::pair{640, 960}, std::pair{960, 640}}) {
        boot(w, h);
        startLevel(3);
        driver->stepMs(1500);
        ASSERT_TRUE(preStart());
        const std::string name = "level_prestart_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        EXPECT_TRUE(driver->snapshot((shots() / name).string()));
        driver->stepMs(PRE_START_MS);
        EXPECT_TRUE(driver->snapshot(
            (shots() / ("level_" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string()));
        game.reset();
        driver.reset();
        resetAll();
    }
}
