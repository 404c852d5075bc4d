#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UI/LevelComplete.h"
#include "UI/elements/PlayNowButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/WndSimpleTitle.h"
#include "UI/elements/shopelements/BuyForCoinsMiddleButton.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "UI/window/ExitLevelWindow.h"
#include "UI/window/LoosePopupWindow.h"
#include "UI/window/MessageWindow.h"
#include "UI/window/OutOfWindow.h"
#include "UI/window/SendRequestFriendsWindow.h"
#include "logicGame/MainGame.h"
#include "logicGame/StaticData.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/helpers/ChestHelper.h"
#include "logicGame/data/helpers/MovesCounterHelper.h"
#include "logicGame/event/UsersEvent.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/manager/LevelClock.h"
#include "logicGame/view/FieldPanel.h"
#include "logicGame/view/PossibleSwap.h"
#include "logicGame/view/panels/GameMovesPanel.h"
#include "logicGame/view/panels/LeftPanel.h"
#include "logicGame/view/panels/RichieTasksPanel.h"
#include "managers/Challenges.h"
#include "net/CommandRecorder.h"
#include "net/social/SNConnection.h"
#include "platform/core/Random.h"
#include "support/LevelFixture.h"

using nlohmann::json;

// The end of a level on the data pack: the end-of-turn decision, the bombs made of leftover moves,
// the saved win and loss, and the out-of-moves and leave windows, with the server's answers held
// back by a recorder until the test gives them.
class LevelEndTest : public LevelFixture {
  protected:
    static int moves() { return GameMovesPanel::instance()->moves(); }
    static MainGame* level() { return MainGame::instance(); }
    size_t playsOf(const std::string& name) const {
        return size_t(std::count_if(fake->plays().begin(), fake->plays().end(),
                                    [&](const auto& p) { return p.name == name; }));
    }
    // The calls of one command the recorder was given.
    std::vector<const CommandRecorder::Call*> sent(const std::string& cmd) const {
        std::vector<const CommandRecorder::Call*> out;
        for (const auto& c : recorder->calls)
            if (c.cmd == cmd) out.push_back(&c);
        return out;
    }
    size_t indexOf(const CommandRecorder::Call* call) const { return size_t(call - recorder->calls.data()); }

    // Level 2 of the pack (a score target, no secondary task, no tutorial) made to be met at the
    // first points: any accepted swap meets it with its first star.
    static std::shared_ptr<json> easyLevel(int moveLimit) {
        auto record = packLevel(2);
        (*record)["move_limit"] = moveLimit;
        (*record)["target_type"] = json{{1211, 10}};
        (*record)["score_targets"] = json{10, 1000000, 2000000};
        return record;
    }
    // The same level that no play can win.
    static std::shared_ptr<json> hardLevel(int moveLimit, int timeLimit = 0) {
        auto record = easyLevel(moveLimit);
        (*record)["target_type"] = json{{1211, 9000000}};
        (*record)["score_targets"] = json{9000000, 9500000, 9900000};
        (*record)["time_limit"] = timeLimit;
        return record;
    }

    // Boots, installs the recorder and plays the level up to the player's first swap.
    void play(const std::function<std::shared_ptr<json>()>& record, bool challenge = false) {
        boot();
        recorder = CommandRecorder::install();
        view().startUserLevel(record(), 0, challenge);
        ASSERT_TRUE(level() && level()->levelInfo()) << AppLog::text();
        ASSERT_TRUE(
            stepUntil([] { return level()->touchable() && level()->controller()->gameIsWait(); }, 600));
    }
    // Drags the first swap that lines up a run.
    void swapOnce() {
        const auto swap = firstRunSwap(*level()->model());
        ASSERT_TRUE(swap);
        FieldPanel* board = FieldPanel::instance();
        driver->drag(platform::TestDriver::centreOf(board->getCellById(swap->first)),
                     platform::TestDriver::centreOf(board->getCellById(swap->second)));
    }
    // Two neighbours whose swap the board refuses.
    static std::optional<Swap> refusedSwap() {
        GameData& g = *level()->model();
        for (int i = 0; i < g.rows(); ++i)
            for (int j = 0; j + 1 < g.cols(); ++j)
                if (g.mapCode(i, j) > 0 && g.mapCode(i, j + 1) > 0 && !g.isChangePlace(i, j, i, j + 1))
                    return Swap{i * g.cols() + j, i * g.cols() + j + 1};
        return std::nullopt;
    }
    void drag(const Swap& s) {
        FieldPanel* board = FieldPanel::instance();
        driver->drag(platform::TestDriver::centreOf(board->getCellById(s.first)),
                     platform::TestDriver::centreOf(board->getCellById(s.second)));
    }
    int64_t now() { return driver->runtime().nowMicros() / 1000; }
    // Drags a swap; when, on the runtime clock, the board heard it.
    int64_t dragHeard(const Swap& s) {
        int64_t heard = -1;
        auto listener = FieldPanel::instance()->usersEvents().add(UsersEvent::CHANGE_POSITION,
                                                                  [&](const UsersEvent&) { heard = now(); });
        drag(s);
        EXPECT_GE(heard, 0) << "the board heard no swap";
        return heard;
    }
    static OutOfWindow* outOf() { return dynamic_cast<OutOfWindow*>(WindowHelper::getActiveWindow()); }

    std::shared_ptr<CommandRecorder> recorder;
};

TEST_F(LevelEndTest, MetTargetsTurnTheLeftoverMovesIntoBombsAndSaveOneWin) {
    play([] { return easyLevel(11); });
    swapOnce();
    std::vector<int> shown{moves()};
    ASSERT_TRUE(stepUntil(
        [&] {
            if (moves() != shown.back()) shown.push_back(moves());
            return !sent(Connection::CMD_LEVEL_SAVE).empty();
        },
        3000))
        << AppLog::text();
    shown.erase(shown.begin(), std::find(shown.begin(), shown.end(), 10));
    EXPECT_EQ(shown, (std::vector<int>{10, 6, 2, 0})) << "waves of 4, 4 and 2 bombs";
    EXPECT_EQ(playsOf("MainTaskCompleated1"), 1u);
    EXPECT_EQ(playsOf("LvlWin1"), 1u);
    EXPECT_FALSE(FieldPanel::instance()->touchable());

    const auto saves = sent(Connection::CMD_LEVEL_SAVE);
    ASSERT_EQ(saves.size(), 1u);
    const int score = level()->runScore();
    EXPECT_GE(score, 10);
    EXPECT_EQ(saves[0]->params, (json{{"id", 2}, {"score", score}, {"stars", 1}, {"status", "win"}}));
    EXPECT_EQ((*level()->levelData())["complete"],
              (json{{"score", score}, {"stars", 1}, {"prevScore", 0}, {"chest", 0}}));

    // While the result is on its way nothing ends the level again: the admin panel's buttons, the
    // back key once the start-up chain has taken the loader away, the leave window.
    level()->winGame();
    level()->looseGame(StaticData::STATUS_LOOSE_EXIT);
    InGameLoaderAnimation::hide();
    driver->stepMs(600);
    driver->back();
    EXPECT_FALSE(WindowHelper::isWndShown<ExitLevelWindow>());
    auto* leave = WindowHelper::show<ExitLevelWindow>();
    driver->stepMs(420);
    driver->tap(leave->leaveButton());
    driver->stepMs(2000);
    EXPECT_EQ(recorder->calls.size(), size_t(indexOf(saves[0]) + 1)) << recorder->calls.back().cmd;
    EXPECT_EQ(playsOf("LvlWin1"), 1u);

    // Whatever answer comes, the lobby takes over and the after-win sequence starts.
    recorder->fail(indexOf(saves[0]));
    ASSERT_TRUE(stepUntil([] { return MainView::instance()->isScreenLobby(); }, 120));
    EXPECT_TRUE(logHas("[LevelComplete] start :: level 2 challenge false score " + std::to_string(score)));
    EXPECT_FALSE(MainGame::instance());
}

TEST_F(LevelEndTest, AWinSavesTheBestResultAndDrawsChestPrizesOnce) {
    struct Case {
        const char* what;
        bool challenge;
        json challenges;  // the challenges to the player
        json complete;    // stored before the play
        std::string cmd;
        json sent;
        json completeAfter;
    };
    const json stored = {{"score", 5000}, {"stars", 3}, {"prevScore", 0}, {"chest", 0}};
    const json c9 = {{"challenges_to_me", {{{"id", "c9"}, {"level_id", 2}}}}};
    const json prizes = {{{"id", 5}, {"booster_id", 3}}};
    // The stored best wins over this run's 4000 points and 2 stars.
    const json bestSent = {
        {"id", 2}, {"score", 5000}, {"stars", 3}, {"status", "win"}, {"chest_wins", prizes}};
    const json bestKept = {{"score", 5000}, {"stars", 3}, {"prevScore", 5000}, {"chest", 0}};
    const std::vector<Case> cases{
        {"a level", false, json::object(), stored, Connection::CMD_LEVEL_SAVE, bestSent, bestKept},
        {"a challenge",
         true,
         c9,
         stored,
         Connection::CMD_CHALLENGE_SAVE,
         {{"id", "c9"}, {"score", 4000}, {"stars", 3}, {"status", "win"}, {"chest_wins", prizes}},
         stored},
        {"a challenge that is gone saves as the level", true, json::object(), stored,
         Connection::CMD_LEVEL_SAVE, bestSent, bestKept},
        {"a chest already granted draws nothing",
         false,
         json::object(),
         {{"score", 100}, {"stars", 1}, {"prevScore", 0}, {"chest", 1}},
         Connection::CMD_LEVEL_SAVE,
         {{"id", 2}, {"score", 4000}, {"stars", 2}, {"status", "win"}},
         {{"score", 4000}, {"stars", 2}, {"prevScore", 100}, {"chest", 1}}},
    };
    for (const Case& c : cases) {
        play(
            [&] {
                auto record = easyLevel(20);
                (*record)["score_targets"] = json{1000, 3000, 6000};
                (*record)["random_chest"] = json{10, 10, 10, 10, 10, 25, 25};
                (*record)["complete"] = c.complete;
                return record;
            },
            c.challenge);
        Challenges::update(c.challenges);
        level()->setScore(4000);
        // Two chests were broken: the draws give prize 5 with booster 3, and nothing.
        ChestHelper::setChestCounter(2);
        platform::Random::Scope random(
            std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.55, 0.7, 0.0}));
        level()->winGame();
        ASSERT_TRUE(stepUntil([&] { return !sent(c.cmd).empty(); }, 60)) << c.what;
        EXPECT_EQ(sent(c.cmd)[0]->params, c.sent) << c.what;
        EXPECT_EQ((*level()->levelData())["complete"], c.completeAfter) << c.what;
        EXPECT_EQ(ChestHelper::chestCounter(), 0) << c.what;
        EXPECT_EQ(logHas("[MainGame] sendResult :: no challenge on level 2"),
                  c.challenge && c.challenges.empty())
            << c.what;
        game.reset();
        driver.reset();
        resetAll();
        SetUp();
    }
}

TEST_F(LevelEndTest, OutOfMovesOffersMoreAndItsBackKeyLoses) {
    play([] { return hardLevel(1); });
    swapOnce();
    ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<OutOfWindow>(); }, 200));
    OutOfWindow* window = outOf();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->counters());
    EXPECT_EQ(window->title()->text(), "Out of moves!");
    EXPECT_EQ(window->offer()->text(), "+10 Moves");
    ASSERT_TRUE(window->buyButton());
    EXPECT_EQ(window->buyButton()->price(), 15);
    EXPECT_FALSE(window->closeButton());
    EXPECT_TRUE(sent(Connection::CMD_LEVEL_SAVE).empty());

    driver->stepMs(420);
    driver->back();
    ASSERT_TRUE(stepUntil([&] { return !sent(Connection::CMD_LEVEL_SAVE).empty(); }, 120));
    const auto saves = sent(Connection::CMD_LEVEL_SAVE);
    EXPECT_EQ(saves[0]->params, (json{{"id", 2}, {"status", "loose_no_moves"}}));
    EXPECT_TRUE(level()->isResultDecided());
    recorder->answer(indexOf(saves[0]), json::object());
    ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<LoosePopupWindow>(); }, 120));
    EXPECT_TRUE(MainView::instance()->isScreenLobby());
    EXPECT_EQ(sent(Connection::CMD_LEVEL_SAVE).size(), 1u);
}

// A barrel whose fuse ran out goes off, and a second later only losing is offered; a level left
// in that second opens nothing later.
TEST_F(LevelEndTest, ABarrelThatGoesOffLeavesOnlyLosing) {
    for (bool leaveAtOnce : {false, true}) {
        play([] { return hardLevel(5); });
        level()->model()->infoMoves()->setEndGameCounter(
            MovesCounterHelper::EndGameCounter{StaticData::SPEAK_KIND_BARREL, 0, 0});
        level()->checkEndGame();
        EXPECT_EQ(playsOf("BarrelBoom1"), 1u);
        EXPECT_FALSE(FieldPanel::instance()->touchable()) << "no swap while the barrel goes off";
        level()->checkEndGame();
        EXPECT_EQ(playsOf("BarrelBoom1"), 1u) << "once";
        if (leaveAtOnce) {
            level()->looseGame(StaticData::STATUS_LOOSE_EXIT);
            driver->stepMs(1500);
            EXPECT_FALSE(WindowHelper::isWndShown<OutOfWindow>());
            ASSERT_EQ(sent(Connection::CMD_LEVEL_SAVE).size(), 1u);
            EXPECT_EQ(sent(Connection::CMD_LEVEL_SAVE)[0]->params["status"], "loose_exit");
            break;
        }
        driver->stepMs(990);
        EXPECT_FALSE(WindowHelper::isWndShown<OutOfWindow>());
        driver->stepMs(20);
        OutOfWindow* window = outOf();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->counters());
        EXPECT_EQ(window->title()->text(), "The barrel exploded!");
        EXPECT_FALSE(window->buyButton());
        EXPECT_FALSE(window->bonusButton());
        EXPECT_FALSE(window->offer());
        driver->stepMs(420);
        driver->tap(window->looseButton());
        ASSERT_TRUE(stepUntil([&] { return !sent(Connection::CMD_LEVEL_SAVE).empty(); }, 60));
        EXPECT_EQ(sent(Connection::CMD_LEVEL_SAVE)[0]->params,
                  (json{{"id", 2}, {"status", "loose_bad_move"}}));
        game.reset();
        driver.reset();
        resetAll();
        SetUp();
    }
}

// Coins buy ten more moves, or thirty fresh seconds that start only once the window is gone; the
// level goes on.
TEST_F(LevelEndTest, BuyingInTheOutOfMovesWindowPlaysOn) {
    for (bool timed : {false, true}) {
        boot();  // the local server answers
        setCoins(100);
        view().startUserLevel(hardLevel(1, timed ? 2 : 0), 0);
        ASSERT_TRUE(
            stepUntil([] { return level()->touchable() && level()->controller()->gameIsWait(); }, 600));
        if (timed)
            ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<OutOfWindow>(); }, 400));
        else
            swapOnce();
        ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<OutOfWindow>(); }, 200));
        OutOfWindow* window = outOf();
        EXPECT_EQ(window->title()->text(), timed ? "Out of time!" : "Out of moves!");
        EXPECT_EQ(window->offer()->text(), timed ? "+30 seconds" : "+10 Moves");
        driver->stepMs(420);
        driver->tap(window->buyButton());
        EXPECT_EQ(Match3::user().coins(), 85);
        if (timed) {
            ASSERT_TRUE(level()->gameTimer());
            EXPECT_EQ(level()->gameTimer()->repeatCount(), 30);
            EXPECT_FALSE(level()->gameTimer()->running()) << "not while the window leaves";
        } else {
            EXPECT_EQ(moves(), 10);
        }
        ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 60));
        EXPECT_FALSE(level()->isResultDecided());
        if (timed) {
            EXPECT_TRUE(level()->gameTimer()->running());
            driver->stepMs(1010);
            EXPECT_EQ(moves(), 29);
        } else {
            swapOnce();
            ASSERT_TRUE(stepUntil([] { return moves() == 9; }, 60));
        }
        EXPECT_FALSE(logHas("looseGame"));
        game.reset();
        driver.reset();
        resetAll();
        SetUp();
    }
}

// The clock of a timed level that runs out between two steps of the controller is decided when the
// board waits again: after a refused swap, and after the award of the secondary task has landed.
TEST_F(LevelEndTest, ATimeOutBetweenTwoStepsIsDecidedWhenTheBoardWaitsAgain) {
    play([] { return hardLevel(1, 45); });
    const auto refused = refusedSwap();
    ASSERT_TRUE(refused);
    // When, after the start of a drag, the board hears the swap: the model judges it 50 ms later,
    // and input comes back 50 ms after that.
    const int64_t firstDrag = now();
    const int64_t dragToAsk = dragHeard(*refused) - firstDrag;
    ASSERT_TRUE(stepUntil([] { return level()->controller()->gameIsWait(); }, 60));
    EXPECT_FALSE(WindowHelper::isWndShown<OutOfWindow>());

    // The clock runs out 75 ms after the second refused swap is heard: after the verdict, before
    // the board waits again.
    level()->addGameTimer(1);
    const int64_t clockStart = driver->runtime().nowMicros() / 1000;
    driver->stepMs(1000 - 75 - dragToAsk);
    const int64_t asked = dragHeard(*refused);
    ASSERT_TRUE(stepUntil([] { return !level()->gameTimer(); }, 20)) << "the clock ran out";
    const int64_t ran = clockStart + 1000 - asked;
    ASSERT_GT(ran, 50) << "after the verdict";
    ASSERT_LT(ran, 100) << "before the wait";
    ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<OutOfWindow>(); }, 10));
    EXPECT_EQ(outOf()->title()->text(), "Out of time!");
}

// A swap asked for just before the time runs out is judged and played first; the level ends when
// its turn does, never with the swap played under the out-of-time window.
TEST_F(LevelEndTest, ASwapAskedForAsTheTimeRunsOutIsPlayedBeforeTheEnd) {
    play([] { return hardLevel(1, 45); });
    const auto refused = refusedSwap();
    ASSERT_TRUE(refused);
    const int64_t firstDrag = now();
    const int64_t dragToAsk = dragHeard(*refused) - firstDrag;
    ASSERT_TRUE(stepUntil([] { return level()->controller()->gameIsWait(); }, 60));

    const auto swap = firstRunSwap(*level()->model());
    ASSERT_TRUE(swap);
    level()->addGameTimer(1);
    const int64_t clockStart = now();
    driver->stepMs(1000 - 25 - dragToAsk);
    const int64_t asked = dragHeard(*swap);
    ASSERT_TRUE(stepUntil([] { return !level()->gameTimer(); }, 20)) << "the clock ran out";
    ASSERT_LT(clockStart + 1000 - asked, GameControllerMath3::DELAY_PERMUTATION)
        << "before the swap is judged";
    EXPECT_FALSE(WindowHelper::isWndShown<OutOfWindow>());
    ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<OutOfWindow>(); }, 300));
    EXPECT_EQ(level()->model()->infoMoves()->movesCount(), 1) << "the swap was played";
    ASSERT_TRUE(stepUntil([] { return level()->controller()->gameIsWait(); }, 30));
    EXPECT_EQ(WindowHelper::countShownWindows(), 1);
}

TEST_F(LevelEndTest, ATimeOutDuringTheSecondaryAwardWaitsForItsEnd) {
    play([] {
        auto record = hardLevel(1, 45);
        (*record)["secondary_target_type_main"] = json{{{"id", 1211}, {"need", 10}, {"percent", 100}}};
        (*record)["secondary_target_award"] = json{100, 0, 0};
        return record;
    });
    RichieTasksPanel* secondary = LeftPanel::richie();
    ASSERT_TRUE(secondary);
    level()->addGameTimer(1);
    driver->stepMs(700);
    level()->setScore(50);
    level()->checkEndGame();
    ASSERT_TRUE(secondary->isDelivering());
    ASSERT_TRUE(stepUntil([] { return !level()->gameTimer(); }, 40));
    EXPECT_TRUE(secondary->isDelivering());
    EXPECT_FALSE(WindowHelper::isWndShown<OutOfWindow>()) << "the award lands first";
    ASSERT_TRUE(stepUntil([&] { return !secondary->isDelivering(); }, 120));
    // The hammers' blows run as a turn whose cascade is as long as the board makes it.
    ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<OutOfWindow>(); })) << AppLog::text();
    driver->stepMs(2000);
    EXPECT_EQ(WindowHelper::countShownWindows(), 1);
}

// The leave window: its texts, "back_to_game" and the back key play on, "leave" saves a loss and
// stops the clock of a timed level for good.
TEST_F(LevelEndTest, TheLeaveWindowAsksBeforeGivingUp) {
    play([] { return hardLevel(10, 45); });
    driver->back();
    auto* leave = dynamic_cast<ExitLevelWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(leave);
    EXPECT_EQ(leave->title()->text(), "Already leaving?");
    EXPECT_EQ(leave->text()->text(), Language::getString("exit_descript_1"));
    EXPECT_EQ(leave->leaveButton()->labelField()->text(), "Give up");
    EXPECT_EQ(leave->backButton()->labelField()->text(), "You can do it!");
    EXPECT_FALSE(leave->closeButton());
    driver->stepMs(420);
    driver->back();
    ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 60));
    EXPECT_TRUE(level()->gameTimer()->running());

    driver->back();
    leave = dynamic_cast<ExitLevelWindow*>(WindowHelper::getActiveWindow());
    driver->stepMs(420);
    driver->tap(leave->leaveButton());
    ASSERT_TRUE(stepUntil([&] { return !sent(Connection::CMD_LEVEL_SAVE).empty(); }, 60));
    EXPECT_EQ(sent(Connection::CMD_LEVEL_SAVE)[0]->params, (json{{"id", 2}, {"status", "loose_exit"}}));
    EXPECT_FALSE(level()->gameTimer()) << "the clock is gone, not waiting for the window to leave";
    // The no-moves message's OK after the result is decided ends nothing more.
    level()->looseGameNoPossibleMoves();
    EXPECT_FALSE(WindowHelper::isWndShown<MessageWindow>());
    driver->stepMs(60000);
    EXPECT_EQ(sent(Connection::CMD_LEVEL_SAVE).size(), 1u);
    EXPECT_FALSE(WindowHelper::isWndShown<OutOfWindow>());
}

// A look at the out-of-moves window (with its offer, and after a barrel) and the leave window,
// upright and wide.
TEST_F(LevelEndTest, Snapshots) {
    const auto dir = std::filesystem::path(MATCH3_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    for (auto [w, h] : {std::pair{640, 960}, std::pair{960, 640}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        for (const char* which : {"out_of_moves", "out_of_time", "bomb_exploded", "exit_level"}) {
            const bool timed = std::string(which) == "out_of_time";
            boot(w, h);
            view().startUserLevel(hardLevel(20, timed ? 45 : 0), 0);
            ASSERT_TRUE(stepUntil([] { return level()->touchable(); }, 600));
            if (std::string(which) == "exit_level")
                driver->back();
            else
                WindowHelper::show<OutOfWindow>({{"levelData", level()->levelData()},
                                                 {"counters", std::string(which) == "bomb_exploded"}});
            driver->stepMs(600);
            EXPECT_TRUE(driver->snapshot((dir / (std::string(which) + "_" + size + ".png")).string()));
            game.reset();
            driver.reset();
            resetAll();
            SetUp();
        }
    }
}

// With a network the bonus invites friends: once the picker reports receivers, "me/bonus_moves"
// gives the moves for nothing; an answer that comes after the level was given up gives nothing.
TEST_F(LevelEndTest, TheBonusGivesMovesForAnInvitationOnce) {
    for (bool giveUpFirst : {false, true}) {
        play([] { return hardLevel(1); });
        SNConnection::create(SNConnection::PLATFORM_VK);
        ASSERT_TRUE(connector);
        connector->loaded = true;
        Match3::user().loadFromObject({{"bonus_moves", 1}});
        swapOnce();
        ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<OutOfWindow>(); }, 200));
        OutOfWindow* window = outOf();
        BaseButton* bonus = window->bonusButton();
        EXPECT_EQ(bonus->labelField()->text(), "Invite friends");
        EXPECT_TRUE(bonus->touchable());
        driver->stepMs(420);
        driver->tap(bonus);
        auto* picker = dynamic_cast<SendRequestFriendsWindow*>(WindowHelper::getActiveWindow());
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->params().value<std::string>("requestType"), "invite");
        EXPECT_EQ(picker->params().value<std::string>("title"), "enjoy_game_with_friends");
        const auto* reported = picker->params().get<OutOfWindow::OnSendRequest>("onOnSendRequest");
        ASSERT_TRUE(reported && *reported);
        const OutOfWindow::OnSendRequest report = *reported;
        driver->stepMs(420);
        picker->onCloseClick();
        ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 1; }, 60));

        report(nullptr);  // the network did not say whom it reached
        EXPECT_TRUE(sent(Connection::CMD_BONUS_MOVES).empty());
        report(json::array());
        const auto asked = sent(Connection::CMD_BONUS_MOVES);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0]->params, json::object());
        const size_t answer = indexOf(asked[0]);
        if (giveUpFirst) {
            driver->back();
            ASSERT_TRUE(level()->isResultDecided());
            recorder->answer(answer, json::object());
            EXPECT_EQ(moves(), 0);
            ASSERT_TRUE(stepUntil([&] { return !sent(Connection::CMD_LEVEL_SAVE).empty(); }, 60));
            EXPECT_EQ(moves(), 0);
            EXPECT_EQ(sent(Connection::CMD_LEVEL_SAVE).size(), 1u);
            EXPECT_EQ(sent(Connection::CMD_LEVEL_SAVE)[0]->params["status"], "loose_no_moves");
            break;
        }
        recorder->answer(answer, json::object());
        EXPECT_EQ(bonus->labelField()->text(), "Bonus taken today");
        EXPECT_FALSE(bonus->touchable());
        EXPECT_EQ(moves(), 10);
        ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 60));
        EXPECT_FALSE(level()->isResultDecided());
        EXPECT_TRUE(sent(Connection::CMD_LEVEL_SAVE).empty());
        game.reset();
        driver.reset();
        resetAll();
        SetUp();
    }
}

// A board on which no swap can ever line up three: five seconds after the check that finds no
// move the message asks; Cancel plays on, OK gives the level up.
TEST_F(LevelEndTest, AStuckBoardAsksBeforeTheLevelIsGivenUp) {
    play([] {
        auto record = hardLevel(20);
        (*record)["tile_map"] = json{{{3}, {3}}, {{2}, {2}}};
        return record;
    });
    ASSERT_TRUE(level()->controller()->noMovesLossPending());
    ASSERT_TRUE(stepUntil([] { return WindowHelper::isWndShown<MessageWindow>(); }, 400));
    auto* message = dynamic_cast<MessageWindow*>(WindowHelper::getActiveWindow());
    EXPECT_EQ(message->message()->text(), Language::getString("no_possible_moves"));
    driver->stepMs(420);
    driver->tap(message->cancelButton());
    ASSERT_TRUE(stepUntil([] { return WindowHelper::countShownWindows() == 0; }, 60));
    EXPECT_FALSE(level()->isResultDecided());
    EXPECT_TRUE(sent(Connection::CMD_LEVEL_SAVE).empty());

    level()->looseGameNoPossibleMoves();
    message = dynamic_cast<MessageWindow*>(WindowHelper::getActiveWindow());
    ASSERT_TRUE(message);
    driver->stepMs(420);
    driver->tap(message->okButton());
    ASSERT_TRUE(stepUntil([&] { return !sent(Connection::CMD_LEVEL_SAVE).empty(); }, 60));
    EXPECT_EQ(sent(Connection::CMD_LEVEL_SAVE)[0]->params, (json{{"id", 2}, {"status", "loose_exit"}}));
}
