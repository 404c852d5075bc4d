#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppLog.h"
#include "logicGame/StaticData.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/fakes/FakeTurnViews.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/support/BoardFixture.h"
#include "platform/core/Calls.h"

using C = GameControllerMath3;
using Lines = std::vector<std::string>;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

namespace {

// A swap of cells 6 and 7 completes 1 1 1 in the lower row; the three pieces above fall one cell
// and nothing follows. A swap of cells 0 and 1 completes nothing.
constexpr const char* kOneRun = R"(
    2 3 4 5
    1 1 2 1
)";
// No swap completes anything, and no reshuffle can help a single row of three.
constexpr const char* kStuck = "1 2 1";

// One level: the board, the two stand-ins and the controller, started and past its 400 ms.
// Unless `ownGlobalClock`, the global clock is the runtime clock, so one advance moves both.
struct Turns {
    explicit Turns(const char* grid, nlohmann::json record = nlohmann::json::object(),
                   bool ownGlobalClock = false)
        : board(grid, 6, std::move(record)), view(trace), screen(trace) {
        if (!ownGlobalClock) platform::Clocks::setGlobal(&platform::Clocks::runtime());
        controller = std::make_unique<C>(board.game(), view, screen);
        controller->start();
        run(C::DELAY_START);
        trace.restart();
    }
    ~Turns() { controller.reset(); }

    // Advances the runtime clock a millisecond at a time and writes each newly recorded state.
    void run(int ms) {
        for (int k = 0; k < ms; ++k) {
            platform::Clocks::runtime().advanceMs(1);
            if (controller->currentState() != _lastState) {
                _lastState = controller->currentState();
                trace.add("state " + std::to_string(_lastState));
            }
        }
    }
    // The trace without the hint's cells and the reshuffle's sound, which depend on the possible
    // moves of the board rather than on the turn.
    Lines turnLines() const {
        Lines out;
        for (const std::string& l : trace.lines())
            if (l.find(" hint ") == std::string::npos || l.find("hint off") != std::string::npos)
                if (l.find("AlmazPerevorot") == std::string::npos) out.push_back(l);
        return out;
    }
    int movesCount() { return board.game().infoMoves()->movesCount(); }

    TestBoard board;
    TurnTrace trace;
    FakeFieldView view;
    FakeLevelScreen screen;
    std::unique_ptr<C> controller;

  private:
    int _lastState = C::stWAIT;
};

TEST(TurnController, ACommonTurnReturnsToWaitingAfter970Milliseconds) {
    Turns t(kOneRun);
    t.view.requestSwap(6, 7);
    t.run(49);
    EXPECT_TRUE(t.controller->gameIsWait()) << "the request waits its 50 ms in the wait state";
    t.run(1100 - 49);

    EXPECT_THAT(t.turnLines(), ElementsAreArray<std::string>({
                                   "50 pause",
                                   "50 sound Switch1",
                                   "50 active off",
                                   "50 hint off",
                                   "50 state 12",     // the swap, with stCHANGE inside
                                   "250 state 4",     // removal; the model names stDOWN 0.1 s later
                                   "350 fullDown 1",  // a 0.12 s fall
                                   "350 state 3",
                                   "570 state 5",  // 100 ms after the fall
                                   "870 resume",   // the cascade wave finds nothing: the turn ends
                                   "870 checkEndGame",
                                   "870 state 4",
                                   "970 active on",
                                   "970 state 11",
                               }));
    EXPECT_EQ(t.movesCount(), 1);
    EXPECT_EQ(t.screen.movesShown, 19);
    EXPECT_THAT(AppLog::text(), HasSubstr("[GameControllerMath3] onChangeState 6 "));
}

TEST(TurnController, ARefusedSwapTakesNoMoveAndReturnsToWaiting) {
    Turns t(kOneRun);
    const std::string before = t.board.text();
    t.view.requestSwap(0, 1);
    t.run(300);

    EXPECT_THAT(t.turnLines(), ElementsAreArray<std::string>({"50 sound SwitchNegative1", "50 state 12",
                                                              "100 active on", "100 state 11"}));
    EXPECT_EQ(t.movesCount(), 0);
    EXPECT_EQ(t.screen.movesShown, 20);
    EXPECT_EQ(t.board.text(), before);
}

TEST(TurnController, AnAcceptedSwapTakesAMoveOnlyFromAMovesLevelWithMovesLeft) {
    struct Case {
        const char* name;
        int timeLimit;
        int shown;
        int expected;
    } cases[] = {
        {"moves level", 0, 5, 4},
        {"moves level at 0", 0, 0, 0},
        {"timed level", 60, 30, 30},
    };
    for (const Case& c : cases) {
        Turns t(kOneRun, {{"time_limit", c.timeLimit}});
        t.screen.movesShown = c.shown;
        t.view.requestSwap(6, 7);
        t.run(60);
        EXPECT_EQ(t.screen.movesShown, c.expected) << c.name;
        EXPECT_EQ(t.movesCount(), 1) << c.name << ": the quotas count every accepted swap";
    }
}

// A request waits for its transition; what comes meanwhile must not take its place, nor may a
// booster cut into a running turn. A request that comes while only the return to waiting is pending
// does replace it.
TEST(TurnController, ARequestIsIgnoredWhileASwapOrBoosterIsPending) {
    struct Step {
        int atMs;
        bool swap;  // else a booster
        int cell1;
        int cell2;  // the booster id for a booster
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Lines expected;
    } cases[] = {
        {"a swap during a pending swap",
         {{0, true, 0, 1}, {20, true, 6, 7}},
         {"50 sound SwitchNegative1", "50 state 12", "100 active on", "100 state 11"}},
        {"a booster during a pending swap",
         {{0, true, 0, 1}, {20, false, 5, 1}},
         {"50 sound SwitchNegative1", "50 state 12", "100 active on", "100 state 11"}},
        // The booster names its own state at once and its step follows; the swap leaves no trace.
        {"a swap during a pending booster",
         {{0, false, 5, 1}, {100, true, 6, 7}},
         {"200 active off", "200 active off", "200 state 4"}},
        // Between two steps of a running turn a booster would replace the turn's next transition.
        {"a booster while a turn runs",
         {{0, true, 6, 7}, {600, false, 5, 1}},
         {"50 pause", "50 sound Switch1", "50 active off", "50 hint off", "50 state 12", "250 state 4",
          "350 fullDown 1", "350 state 3", "570 state 5", "870 resume", "870 checkEndGame", "870 state 4",
          "970 active on", "970 state 11"}},
        {"a swap while the return to waiting is pending",
         {{0, true, 0, 1}, {60, true, 6, 7}},
         {"50 sound SwitchNegative1", "50 state 12", "110 pause", "110 sound Switch1", "110 active off",
          "110 hint off"}},
    };
    for (const Case& c : cases) {
        Turns t(kOneRun);
        int now = 0;
        for (const Step& s : c.steps) {
            t.run(s.atMs - now);
            now = s.atMs;
            if (s.swap)
                t.view.requestSwap(s.cell1, s.cell2);
            else
                t.view.requestBooster(s.cell1, s.cell2);
        }
        t.run(1100 - now);
        Lines got = t.turnLines();
        EXPECT_THAT(Lines(got.begin(), got.begin() + std::min(got.size(), c.expected.size())),
                    ElementsAreArray(c.expected))
            << c.name;
    }
}

// A booster the board refuses (aimed at no cell of it) names no state: the board takes input again
// at once instead of waiting without it for a turn that never comes.
TEST(TurnController, ARefusedBoosterGivesTheBoardBackItsInput) {
    Turns t(kOneRun);
    const std::string before = t.board.text();
    t.view.requestBooster(99, 1);
    t.run(300);

    EXPECT_THAT(t.turnLines(), ElementsAreArray<std::string>({"200 active off", "200 active on"}));
    EXPECT_EQ(t.controller->currentState(), C::stWAIT);
    EXPECT_EQ(t.board.text(), before);
}

// When the end check sets off the last bombs at once, their booster state runs inside stNO_DELETE:
// the cascade follows on the next tick instead of the wait, and that wave's turn is a swap turn.
TEST(TurnController, BombsSetOffInsideTheEndCheckStartTheCascadeAtOnce) {
    Turns t(kOneRun);
    bool fired = false;
    t.screen.onCheckEndGame = [&] {
        if (std::exchange(fired, true)) return;
        t.board.game().logicEvents().dispatch(LogicGameEvent::CHANGE_STATE,
                                              LogicGameEvent(C::stUSE_BOOSTER, LogicGameEvent::CHANGE_STATE));
        EXPECT_EQ(t.controller->pendingState(), C::stDELETE) << "the armed wait is replaced";
        EXPECT_TRUE(t.controller->boosterTurn());
    };
    t.view.requestSwap(6, 7);
    t.run(1200);

    const Lines lines = t.turnLines();
    const Lines tail(lines.end() - 7, lines.end());
    EXPECT_THAT(tail, ElementsAreArray<std::string>({"870 checkEndGame", "870 active off", "870 resume",
                                                     "870 checkEndGame", "870 state 4", "970 active on",
                                                     "970 state 11"}));
    EXPECT_FALSE(t.controller->boosterTurn());
}

TEST(TurnController, AStuckBoardIsLostFiveSecondsLaterOnTheGlobalClockOnce) {
    struct Case {
        const char* name;
        std::function<void(Turns&)> atTwoSeconds;
        int losses;
    } cases[] = {
        {"nothing happens", [](Turns&) {}, 1},
        {"a later check is stuck too", [](Turns& t) { t.controller->setState(C::stNO_DELETE); }, 1},
        {"the result is decided", [](Turns& t) { t.screen.decided = true; }, 0},
        {"the controller is destroyed", [](Turns& t) { t.controller->destroy(); }, 0},
    };
    for (const Case& c : cases) {
        AppLog::clear();
        Turns t(kStuck, nlohmann::json::object(), /*ownGlobalClock=*/true);
        EXPECT_THAT(AppLog::text(), HasSubstr("[GameControllerMath3] It is The END!")) << c.name;
        platform::Clocks::runtime().advanceMs(10'000);
        EXPECT_EQ(t.screen.noMovesLosses, 0) << c.name << ": the runtime clock does not bring it";

        platform::CallQueue& global = platform::Clocks::manualGlobal();
        global.advanceMs(2000);
        c.atTwoSeconds(t);
        global.advanceMs(2999);
        EXPECT_EQ(t.screen.noMovesLosses, 0) << c.name;
        global.advanceMs(1);
        EXPECT_EQ(t.screen.noMovesLosses, c.losses) << c.name;
        global.advanceMs(10'000);
        EXPECT_EQ(t.screen.noMovesLosses, c.losses) << c.name;
    }
}

// Each stuck board's only fitting places for the reshuffle's pattern can never be played: the
// piece that has to move, the cell it moves into or a partner already standing is one that no swap
// or run takes. Alone, such a board is planted by the first fit and lost; below a row of holes, a
// second board offers one place that can be played, and the reshuffle takes it.
TEST(TurnController, AReshufflePlantsWhereASwapCompletesTheLine) {
    struct Case {
        const char* name;
        const char* stuck;
        const char* firstFit;  // the pattern's cells as the log gives them
    } cases[] = {
        {"the cell moved into is under ice", "3 # #\n2/109 4 5",
         R"([{"i":0,"j":0},{"i":1,"j":1},{"i":1,"j":2}])"},
        {"the cell moved into holds sandstone", "3 # #\n202 4 5",
         R"([{"i":0,"j":0},{"i":1,"j":1},{"i":1,"j":2}])"},
        {"the cell moved into holds a trolley", "3 # #\n201 4 5",
         R"([{"i":0,"j":0},{"i":1,"j":1},{"i":1,"j":2}])"},
        {"a partner is under ice", "3 # #\n4 1/109 5", R"([{"i":0,"j":0},{"i":1,"j":1},{"i":1,"j":2}])"},
        {"a partner is a dynamite", "3 # #\n4 41 5", R"([{"i":0,"j":0},{"i":1,"j":1},{"i":1,"j":2}])"},
        // The stapled piece below has to move up between the two beside it.
        {"the piece that moves is stapled", "1 2 3\n# 4/108 #",
         R"([{"i":0,"j":0},{"i":1,"j":1},{"i":0,"j":2}])"},
    };
    // The piece at (3, 0) drops into (4, 0) beside (4, 1) and (4, 2): cells 9, 13 and 14.
    const std::string playable = "# # #\n3 # #\n4 5 6";
    const std::string playablePlace = R"([{"i":3,"j":0},{"i":4,"j":1},{"i":4,"j":2}])";
    const std::string planted = "[GameData] remix cells100 = ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            AppLog::clear();
            Turns t(c.stuck, nlohmann::json::object(), /*ownGlobalClock=*/true);
            EXPECT_THAT(AppLog::text(), HasSubstr(planted + c.firstFit));
            EXPECT_THAT(AppLog::text(), HasSubstr("[GameControllerMath3] It is The END!"));
            EXPECT_TRUE(t.controller->noMovesLossPending());
        }
        AppLog::clear();
        const std::string grid = std::string(c.stuck) + "\n" + playable;
        Turns t(grid.c_str(), nlohmann::json::object(), /*ownGlobalClock=*/true);
        EXPECT_THAT(AppLog::text(), HasSubstr(planted + playablePlace));
        EXPECT_THAT(AppLog::text(), Not(HasSubstr("It is The END!")));
        EXPECT_FALSE(t.controller->noMovesLossPending());
        std::vector<int> hinted;
        for (const CellData* cell : t.view.hint) hinted.push_back(cell->id());
        EXPECT_THAT(hinted, UnorderedElementsAre(9, 13, 14));
    }
}

// A bomb in the run leaves a dynamite, which the fall arms: once that fall has been played the
// dynamite goes off at once, and the 100 ms pause comes only after the fall that follows it.
TEST(TurnController, ArmedDynamitesGoOffBeforeThePauseAfterAFall) {
    Turns t(R"(
        2 3 4 5
        3 4 5 6
        4 5 6 2
        1 1 2 31
    )");
    t.view.fallSeconds = -1;  // each fall waits for the test
    t.view.requestSwap(14, 15);
    auto runUntilFall = [&] {
        for (int ms = 0; ms < 2000 && !t.view.fallPlaying(); ++ms) t.run(1);
        return t.view.fallPlaying();
    };
    ASSERT_TRUE(runUntilFall());
    ASSERT_TRUE(t.board.game().hasActiveDynamites());
    t.view.finishFall();
    EXPECT_FALSE(t.board.game().hasActiveDynamites()) << "set off inside the fall's end";
    EXPECT_NE(t.controller->pendingState(), C::stEND_DELETE);

    ASSERT_TRUE(runUntilFall()) << "the dynamite's blast makes a fall of its own";
    t.view.finishFall();
    EXPECT_EQ(t.controller->pendingState(), C::stEND_DELETE);
    t.view.fallSeconds = 0;
    t.run(3000);
    EXPECT_TRUE(t.controller->gameIsWait());
    EXPECT_TRUE(boardInvariants(t.board.game()));
}

// Fuses burn down at the end of a swap turn, not at the end of a booster turn; the start uses up
// the first write of the board's barrels.
TEST(TurnController, ASwapTurnBurnsTheFusesAndABoosterTurnDoesNot) {
    Turns t(R"(
        2 3 4 5
        1 1 2 1
        73 4 5 6
    )",
            {{"barrel_conf", {{"dencity", 100}, {"max", 0}, {"count", 0}, {"fuse", 5}}}});
    auto fuse = [&] { return t.board.game().speck(t.board.game().getCell(2, 0)->speckId)->gameCounter(); };
    ASSERT_EQ(fuse(), 5);
    t.view.requestSwap(6, 7);
    t.run(2000);
    ASSERT_TRUE(t.controller->gameIsWait());
    EXPECT_EQ(fuse(), 4);

    t.view.requestBooster(t.board.number(0, 3), StaticData::BOOSTER_ID_HAMSTER);
    t.run(2000);
    ASSERT_TRUE(t.controller->gameIsWait());
    EXPECT_EQ(fuse(), 4);
    EXPECT_EQ(t.board.game().infoMoves()->movesCount(), 1) << "a booster takes no move";
}

// A later check that finds a move again voids the verdict of no moves.
TEST(TurnController, ANoMovesLossGivesWayWhenALaterCheckFindsAMove) {
    Turns t(kStuck, nlohmann::json::object(), /*ownGlobalClock=*/true);
    ASSERT_TRUE(t.controller->noMovesLossPending());
    platform::Clocks::manualGlobal().advanceMs(2000);
    // A bomb beside a strip: swapping them is a move.
    GameDataTestPeer::changeMaps(t.board.game(), 0, 0, 31);
    GameDataTestPeer::changeMaps(t.board.game(), 0, 1, 22);
    t.controller->setState(C::stNO_DELETE);
    EXPECT_FALSE(t.controller->noMovesLossPending());
    platform::Clocks::manualGlobal().advanceMs(10'000);
    EXPECT_EQ(t.screen.noMovesLosses, 0);
}

TEST(TurnController, NothingRunsAfterDestroy) {
    Turns t(kOneRun);
    t.view.fallSeconds = -1;  // the fall waits for the test
    t.view.requestSwap(6, 7);
    t.run(400);
    ASSERT_TRUE(t.view.fallPlaying());
    t.controller->destroy();
    t.view.finishFall();
    t.view.requestSwap(6, 7);
    t.trace.restart();
    t.run(2000);
    EXPECT_THAT(t.turnLines(), ::testing::IsEmpty());
}

}  // namespace
