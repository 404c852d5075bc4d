#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppLog.h"
#include "logicGame/data/helpers/TrolleyHelper.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/support/BoardFixture.h"
#include "platform/core/Calls.h"
#include "platform/core/Random.h"

using Lines = std::vector<std::string>;
using Peer = GameDataTestPeer;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::string at(int i, int j) {
    return std::to_string(i) + "," + std::to_string(j);
}

// A move as "from>to", "from=>to" through a portal, or "new<countDown>@to^<spawn row>".
std::string moveText(const TrackMove& m) {
    if (m.isNew)
        return "new" + std::to_string(m.countDown) + "@" + at(m.toI, m.toJ) + "^" + std::to_string(m.spawnI);
    return at(m.fromI, m.fromJ) + (m.portal ? "=>" : ">") + at(m.toI, m.toJ);
}

// One line per step: each piece's moves, pieces in the order they first moved, split by "; ".
Lines tracksText(const FallTracks& tracks) {
    Lines out;
    for (const TrackStep& step : tracks) {
        std::string line;
        for (const TrackStep::Entry& e : step.entries()) {
            if (!line.empty()) line += "; ";
            for (size_t k = 0; k < e.moves.size(); ++k) line += (k ? " " : "") + moveText(e.moves[k]);
        }
        out.push_back(line);
    }
    return out;
}

nlohmann::json portal(int ei, int ej, int xi, int xj) {
    return {{"portals", {{{"enter", {ei, ej}}, {"exit", {xi, xj}}}}}};
}

platform::CallQueue& globalClock() {
    return platform::Clocks::manualGlobal();
}

// Every draw answers 0: each blocking position tries its right-hand neighbour first.
std::shared_ptr<platform::ScriptedRandom> rightFirst() {
    return std::make_shared<platform::ScriptedRandom>(std::vector<double>{});
}

struct FallCase {
    const char* name;
    const char* grid;
    const char* after;      // null where a new piece's code would show
    nlohmann::json record;  // null for none
    Lines tracks;           // checked when not empty
};

void PrintTo(const FallCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class FallTest : public ::testing::TestWithParam<FallCase> {};

// Boards without spawn cells, so that every piece after the fall is one that stood there before.
TEST_P(FallTest, BoardAfterOneComputation) {
    const FallCase& c = GetParam();
    platform::Random::Scope random(rightFirst());
    TestBoard board(c.grid, 6, c.record.is_null() ? nlohmann::json::object() : c.record);
    GameData& g = board.game();

    Peer::fullDown(g);

    if (c.after) {
        EXPECT_EQ(board.text(), canonical(c.after));
    }
    EXPECT_TRUE(boardInvariants(g));
    if (!c.tracks.empty()) {
        EXPECT_EQ(tracksText(g.allTracks), c.tracks);
    }
}

INSTANTIATE_TEST_SUITE_P(
    GameDataGravity, FallTest,
    ::testing::Values(
        // A column moves down by one cell per pass; a top cell without a spawn above it stays empty.
        FallCase{"ColumnsFallAndTopCellsWithoutSpawnStayEmpty",
                 "1 2\n. 3\n4 .",
                 ". .\n1 2\n4 3",
                 {},
                 {"1,1>2,1; 0,1>1,1; 0,0>1,0"}},
        FallCase{"PieceFallsIntoIceAndStaysThere", "1\n./109\n.", ".\n1/109\n.", {}, {}},
        FallCase{"PieceFallsIntoStaplesAndStaysThere", "1\n./108\n.", ".\n1/108\n.", {}, {}},
        // Oil or a generator over staples or ice fills the cell: nothing falls into it or past it.
        FallCase{"NoPieceFallsIntoOilOverStaples", "1\n_/108,110\n.", "1\n_/108,110\n.", {}, {}},
        FallCase{"NoPieceFallsIntoOilOverIce", "1\n_/109,110\n.", "1\n_/109,110\n.", {}, {}},
        FallCase{"NoPieceFallsIntoAGeneratorOverStaples", "1\n_/108,113\n.", "1\n_/108,113\n.", {}, {}},
        // The gap under the earth is filled from the right first, then from the left.
        FallCase{"GapUnderAStopperFillsDiagonally",
                 "1 _/100 2\n3 . 4\n5 . 6",
                 ". _/100 .\n3 1 4\n5 2 6",
                 {},
                 {"0,2>1,1 1,1>2,1; 0,0>1,1"}},
        // The gap below the trolley takes the plain piece beside it; the gaps under the earth
        // could only take the trolley, and keep waiting.
        FallCase{"TrolleyNeverSlidesAndGapsBelowItFillDiagonally",
                 "1 # _/100\n3 201 .\n5 . .",
                 ". # _/100\n1 201 .\n5 3 .",
                 {},
                 {"1,0>2,1; 0,0>1,0"}},
        // The left trolley drops once the rail cell below frees; the right one never drops off rails.
        // Earth over the trolley spawn keeps new pieces out.
        FallCase{"TrolleyDropsOnlyOntoItsRailFurtherAlong",
                 "_/4,14,100 _/100\n201/14 201\n2/14 .\n. 4",
                 "_/4,14,100 _/100\n./14 201\n201/14 .\n2 4",
                 {},
                 {"2,0>3,0; 1,0>2,0"}},
        // Every column has its spawn and no stopper stands anywhere: the trolley alone blocks.
        FallCase{"TrolleyAloneBlocks",
                 "1/3 2/3 3/3\n4 201 5\n6 . 1",
                 nullptr,
                 {},
                 {"1,2>2,1; 0,2>1,2; new1@0,2^0"}},
        // New pieces enter under the pieces locked on a spawn cell and below it, which stay; an
        // empty cell under a lock further down takes none, spawn or no spawn above.
        FallCase{"NewPiecesEnterUnderPiecesFrozenOnTheSpawn",
                 "1/3,109\n2/109\n.\n.\n3",
                 nullptr,
                 {},
                 {"new1@3,0^0; new2@2,0^0"}},
        FallCase{"NewPiecesEnterUnderAStapledPieceOnTheSpawn", "1/3,108\n.\n2", nullptr, {}, {"new1@1,0^0"}},
        FallCase{"FrozenPieceUnderAFreeSpawnStillHoldsItsColumnBack",
                 "./3\n1/109\n.\n2",
                 nullptr,
                 {},
                 {"new1@0,0^0"}},
        // The path runs up from the spawn at the bottom: the rail below the trolley lies behind it.
        FallCase{"TrolleyNeverDropsBackAlongItsRail", "201/14\n./14\n1/4,14", "201/14\n./14\n1/4,14", {}, {}},
        // The entry's piece waits for its exit to free, passes, and the next piece on the entry
        // waits behind the one it let through.
        FallCase{"PieceOnAPortalPassesOnceItsExitFrees",
                 "1 2 3\n4 5 6\n7/12 8 .",
                 ". 2 7\n1 5 3\n4/12 8 6",
                 portal(2, 0, 0, 2),
                 {"1,2>2,2; 0,2>1,2; 2,0=>0,2; 1,0>2,0; 0,0>1,0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameDataGravity, NewPiecesCountDownFromTheLowestCellOfEachColumn) {
    // Column 0 spawns at row 1 under a hole, column 1 at row 0.
    TestBoard board(R"(
        #    ./3
        ./3  .
        .    4
        .    5
        .    6
        1    2
        2    1
    )");
    GameData& g = board.game();
    const int firstNew = g.lengthListSpeak();
    EventLog log(g);

    Peer::fullDown(g);

    EXPECT_EQ(tracksText(g.allTracks),
              (Lines{"new1@4,0^1; new2@3,0^1; new3@2,0^1; new4@1,0^1; new1@1,1^0; new2@0,1^0"}));
    // Each new piece is a new record: the records of the cells that started empty are not taken.
    ASSERT_EQ(g.lengthListSpeak(), firstNew + 6);
    const auto entries = g.allTracks[0].entries();
    for (int k = 0; k < 6; ++k) EXPECT_EQ(entries[static_cast<size_t>(k)].speckId, firstNew + k);
    EXPECT_EQ(std::vector<std::string>(log.lines().begin(), log.lines().begin() + 2),
              (Lines{"add " + std::to_string(firstNew), "speck " + std::to_string(firstNew) + " create"}));
    EXPECT_THAT(board.text(), ::testing::Not(HasSubstr(".")));
    EXPECT_TRUE(boardInvariants(g));
}

TEST(GameDataGravity, NewPiecesTakeUnplacedSlotsBeforeAppendingAndNeverAGoneOnesSlot) {
    TestBoard board("./3\n1");
    GameData& g = board.game();
    Peer::emptyCell(g, 1, 0);  // record 1 is gone now
    ASSERT_EQ(g.lengthListSpeak(), 2);

    // A forced slot is always new; an unforced one is the lowest slot still unplaced.
    EXPECT_EQ(Peer::findEmptySpeckVector(g, 5, true), 2);
    EXPECT_EQ(Peer::findEmptySpeckVector(g, 5, true), 3);
    EXPECT_EQ(Peer::findEmptySpeckVector(g, 4), 2);
    EXPECT_TRUE(g.speck(2)->canTake);
    EXPECT_EQ(g.speck(2)->type, 4);

    Peer::fullDown(g);

    // The two unplaced slots carry the new pieces, the lower cell first; nothing was appended.
    const auto entries = g.allTracks[0].entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].speckId, 2);
    EXPECT_EQ(entries[1].speckId, 3);
    EXPECT_EQ(g.lengthListSpeak(), 4);
    EXPECT_FALSE(g.speck(2)->canTake);
    EXPECT_EQ(g.getCell(1, 0)->speckId, 2);
    EXPECT_TRUE(boardInvariants(g));
}

namespace {

struct SideCase {
    const char* name;
    double draw;
    const char* first;   // the move that fills the gap in the first computation
    const char* second;  // and in the next
};

void PrintTo(const SideCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class DiagonalSideTest : public ::testing::TestWithParam<SideCase> {};

// The side is drawn once for the stopper and then alternates from one computation to the next.
TEST_P(DiagonalSideTest, AlternatesBetweenComputations) {
    const SideCase& c = GetParam();
    TestBoard board(R"(
        1/3  2/3    3/3
        4    _/100  5
        6    .      1
    )");
    GameData& g = board.game();
    auto random = std::make_shared<platform::ScriptedRandom>(std::vector<double>{c.draw});
    platform::Random::Scope scope(random);

    Peer::fullDown(g);
    ASSERT_FALSE(g.allTracks.empty());
    EXPECT_THAT(tracksText(g.allTracks)[0], HasSubstr(c.first));

    Peer::emptyCell(g, 2, 1);
    Peer::fullDown(g);
    ASSERT_FALSE(g.allTracks.empty());
    EXPECT_THAT(tracksText(g.allTracks)[0], HasSubstr(c.second));
    EXPECT_EQ(random->draws(), 1u);
    EXPECT_TRUE(boardInvariants(g));
}

INSTANTIATE_TEST_SUITE_P(GameDataGravity, DiagonalSideTest,
                         ::testing::Values(SideCase{"RightDrawnFirst", 0.0, "1,2>2,1", "1,0>2,1"},
                                           SideCase{"LeftDrawnFirst", 0.9, "1,0>2,1", "1,2>2,1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameDataGravity, StopsAfterSeventeenCyclesAndTheNextComputationGoesOn) {
    // Under the earth, pieces come in only by a slide into (1, 1), one per cycle, and the next cycle
    // lets each fall on through two portals into the other covered columns: the 24 covered cells
    // need more than seventeen cycles.
    std::string grid = "1/3 _/100 _/100 _/100\n";
    for (int r = 1; r <= 7; ++r) grid += r % 2 ? "3 . . .\n" : "4 . . .\n";
    grid += "3 ./12 ./12 .\n";
    const nlohmann::json portals = {
        {"portals", {{{"enter", {8, 1}}, {"exit", {1, 2}}}, {{"enter", {8, 2}}, {"exit", {1, 3}}}}}};
    platform::Random::Scope random(rightFirst());
    TestBoard board(grid, 6, portals);
    GameData& g = board.game();
    auto holes = [&] {
        int n = 0;
        for (int i = 0; i < g.rows(); ++i)
            for (int j = 0; j < g.cols(); ++j) n += i > 0 || j == 0 ? g.mapCode(i, j) <= 0 : 0;
        return n;
    };
    AppLog::clear();

    Peer::fullDown(g);
    EXPECT_GT(holes(), 0);
    EXPECT_THAT(AppLog::text(), Not(HasSubstr("falls stopped after"))) << "no pass limit, the cycle limit";

    Peer::fullDown(g);
    EXPECT_EQ(holes(), 0) << board.text();
    EXPECT_TRUE(boardInvariants(g));
}

TEST(GameDataGravity, PortalLeadingBackIntoItsOwnEntryEnds) {
    // The entry's piece goes up to the exit and falls back onto the entry, for ever if let.
    TestBoard board("./13\n1\n2/12", 6, portal(2, 0, 0, 0));
    GameData& g = board.game();
    EventLog log(g);
    AppLog::clear();

    Peer::fullDown(g);

    EXPECT_THAT(AppLog::text(), HasSubstr("[GameData] fullDown :: falls stopped after"));
    EXPECT_TRUE(boardInvariants(g));
    ASSERT_EQ(g.allTracks.size(), 1u);
    // The two pieces go round a few times, not thousands.
    size_t moves = 0;
    for (const TrackStep::Entry& e : g.allTracks[0].entries()) moves += e.moves.size();
    EXPECT_LT(moves, 100u);
    globalClock().advance(0.1);
    EXPECT_EQ(log.lines().back(), "state 3 -1 -1");
}

TEST(GameDataGravity, OnlyTrolleysRollingStillNamesTheFallState) {
    TestBoard board(R"(
        1/4,15  201/15  ./15
        1       2       3
    )");
    GameData& g = board.game();
    EventLog log(g);

    Peer::fullDown(g);

    EXPECT_EQ(tracksText(g.allTracks), (Lines{"0,1>0,2"}));
    EXPECT_TRUE(log.lines().empty());
    globalClock().advance(0.1);
    EXPECT_EQ(log.lines(), (Lines{"state 3 -1 -1"}));
}

TEST(GameDataGravity, NothingMovedNamesEndDeleteAtOnce) {
    TestBoard board("1 2\n3 4");
    GameData& g = board.game();
    EventLog log(g);

    Peer::fullDown(g);

    EXPECT_EQ(log.lines(), (Lines{"state 5 -1 -1"}));
    EXPECT_TRUE(g.allTracks.empty());
    EXPECT_EQ(globalClock().pendingCount(), 0u);
}

namespace {

struct DelayCase {
    const char* name;
    bool afterBlast;
    int delayMs;
};

void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs a computation that moves something; the milliseconds until it names stDOWN.
int msUntilFallState(GameData& g, EventLog& log) {
    log.clear();
    Peer::fullDown(g);
    for (int ms = 0; ms < 1000; ++ms) {
        if (!log.lines().empty()) return ms;
        globalClock().advanceMs(1);
    }
    return -1;
}

}  // namespace

class FallDelayTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(FallDelayTest, WaitsOnTheGlobalClockAndOnlyOnceAfterABlast) {
    const DelayCase& c = GetParam();
    TestBoard board("1\n2\n.");
    GameData& g = board.game();
    EventLog log(g);
    Peer::setWaitBombBlows(g, c.afterBlast);

    EXPECT_EQ(msUntilFallState(g, log), c.delayMs);
    EXPECT_EQ(log.lines(), (Lines{"state 3 -1 -1"}));

    Peer::emptyCell(g, 2, 0);
    EXPECT_EQ(msUntilFallState(g, log), 100);
}

INSTANTIATE_TEST_SUITE_P(GameDataGravity, FallDelayTest,
                         ::testing::Values(DelayCase{"Plain", false, 100},
                                           DelayCase{"AfterBlast", true, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameDataGravity, ComputationThatMovesNothingKeepsTheBlastDelayForTheNext) {
    TestBoard board("1\n2\n3");
    GameData& g = board.game();
    EventLog log(g);
    Peer::setWaitBombBlows(g, true);

    Peer::fullDown(g);
    EXPECT_EQ(log.lines(), (Lines{"state 5 -1 -1"}));

    Peer::emptyCell(g, 2, 0);
    EXPECT_EQ(msUntilFallState(g, log), 500);
}

TEST(GameDataGravity, ArmedDynamitesStayArmedThroughComputationsThatMoveNothing) {
    TestBoard board("41 1\n42 3\n4 5");
    GameData& g = board.game();
    const int first = g.getCell(0, 0)->speckId;
    const int second = g.getCell(1, 0)->speckId;

    Peer::addNewDynamite(g, first);
    Peer::fullDown(g);  // nothing moves: no fall is played that could set it off
    ASSERT_TRUE(g.allTracks.empty());

    Peer::addNewDynamite(g, second);
    Peer::fullDown(g);
    ASSERT_TRUE(g.allTracks.empty());

    // Both wait for the first fall that is played, which this one is.
    Peer::emptyCell(g, 2, 1);
    Peer::fullDown(g);
    ASSERT_FALSE(g.allTracks.empty());
    ASSERT_EQ(Peer::armedDynamites(g).size(), 2u);
    EXPECT_EQ(Peer::armedDynamites(g)[0].speckId, first);
    EXPECT_EQ(Peer::armedDynamites(g)[1].speckId, second);
    EXPECT_TRUE(g.hasActiveDynamites());
}

TEST(GameDataGravity, TrolleyRollsToTheEndOfItsRailInTheFirstStep) {
    // The rail runs down from the trolley spawn and turns right along the bottom row.
    TestBoard board(R"(
        201/4,14  1     2
        ./14      3     4
        ./14      ./15  ./15
    )");
    GameData& g = board.game();
    const int trolley = g.getCell(0, 0)->speckId;

    Peer::fullDown(g);

    const Lines tracks = tracksText(g.allTracks);
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0], "0,0>1,0 1,0>2,0 2,0>2,1 2,1>2,2");
    EXPECT_EQ(g.allTracks[0].entries()[0].speckId, trolley);
    // The other pieces move only in the second step; the rail cells the trolley left refill.
    EXPECT_EQ(g.allTracks[1].find(trolley), nullptr);
    EXPECT_THAT(tracks[1], HasSubstr("1,1>2,1"));
    EXPECT_EQ(g.getCell(2, 2)->speckId, trolley);
    EXPECT_TRUE(boardInvariants(g));

    Peer::checkDeleteTrolleys(g);
    EXPECT_EQ(infoText(g, &CellInfo::label), ". . .\n. . .\n. . 2\n");
}

// Through the real resolution step: the trolley leaves at the end of its rail, after the fall that
// took it there, and the fall after its removal waits as after a blast.
TEST(GameDataGravity, TrolleyAtTheEndOfItsRailLeavesInTheNextResolutionStep) {
    TestBoard board(R"(
        1/4,14  2     3
        201/14  4     5
        ./14    ./15  ./15
    )");
    GameData& g = board.game();
    const int trolley = g.getCell(1, 0)->speckId;
    EventLog log(g);

    g.deleteGroupsCollection();  // nothing to remove: the trolley has not reached the end yet
    EXPECT_EQ(log.lines().back(), "state 6 -1 -1");
    Peer::fullDown(g);
    ASSERT_EQ(tracksText(g.allTracks)[0], "1,0>2,0 2,0>2,1 2,1>2,2");
    globalClock().advance(0.1);
    log.clear();

    g.deleteGroupsCollection();
    EXPECT_THAT(log.lines(), ::testing::Contains("speck " + std::to_string(trolley) + " delete"));
    EXPECT_TRUE(g.speck(trolley)->empty);
    EXPECT_THAT(tracksText(g.allTracks)[0], HasSubstr("1,2>2,2"));  // its cell refilled at once
    EXPECT_EQ(globalClock().pendingCount(), 1u);
    globalClock().advanceMs(499);
    EXPECT_EQ(log.lines().back(), "speck " + std::to_string(trolley) + " delete");
    globalClock().advanceMs(1);
    EXPECT_EQ(log.lines().back(), "state 3 -1 -1");
    EXPECT_TRUE(boardInvariants(g));
}

namespace {

struct TrolleyLabelCase {
    const char* name;
    const char* grid;
    const char* labels;
};

void PrintTo(const TrolleyLabelCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class TrolleyLabelTest : public ::testing::TestWithParam<TrolleyLabelCase> {};

TEST_P(TrolleyLabelTest, OnlyATrolleyAtTheEndOfARailLineIsLabelled) {
    const TrolleyLabelCase& c = GetParam();
    TestBoard board(c.grid);
    ASSERT_GT(TrolleyHelper::trLvlCounter(), 0);  // the start board's trolley counts
    Peer::checkDeleteTrolleys(board.game());
    EXPECT_EQ(infoText(board.game(), &CellInfo::label), canonical(c.labels));
}

INSTANTIATE_TEST_SUITE_P(
    GameDataGravity, TrolleyLabelTest,
    ::testing::Values(TrolleyLabelCase{"AtTheEndOfItsRail", "1/4,14 2\n201/14 3", ". .\n2 ."},
                      // The spawn cell has a single rail neighbour too, yet a line never ends there.
                      TrolleyLabelCase{"OnItsOwnSpawn", "201/4,14 1\n2/14 3", ". .\n. ."},
                      TrolleyLabelCase{"InTheMiddleOfItsRail", "1/4,14 2\n201/14 3\n4/14 5", ". .\n. .\n. ."},
                      TrolleyLabelCase{"OffAnyRail", "1 2\n201 3", ". .\n. ."}),
    [](const auto& info) { return std::string(info.param.name); });

// A tutorial's scripted drop decides its cell's new piece; a trolley spawn cell takes a trolley while
// the quota allows one; every other new piece comes from the colour choice.
TEST(GameDataGravity, NewPieceCodesComeFromTheScriptThenTheTrolleyQuota) {
    TestBoard board(R"(
        ./4,14  ./3
        ./14    .
        1       2
    )",
                    6, {{"trolley_conf", {{"dencity", 0}, {"max", 1}, {"count", 1}}}});
    GameData& g = board.game();
    board.level().setNewDownSpecks(std::vector<LevelInfoData::DownSpeck>{{1, 1, 31}, {2, 2, 4}});

    Peer::fullDown(g);

    EXPECT_EQ(g.mapCode(0, 0), StaticData::SPEAK_KIND_TROLLEY);
    EXPECT_GE(g.mapCode(1, 0), 1);
    EXPECT_LE(g.mapCode(1, 0), 6);
    EXPECT_EQ(g.mapCode(1, 1), 31);
    EXPECT_GE(g.mapCode(0, 1), 1);
    EXPECT_LE(g.mapCode(0, 1), 6);
    // The entry used is gone; the one for a cell that took no piece waits.
    EXPECT_EQ(board.level().newDownSpecks(), (std::vector<LevelInfoData::DownSpeck>{{2, 2, 4}}));
    EXPECT_EQ(TrolleyHelper::quota().liveCount(), 1);
    EXPECT_TRUE(boardInvariants(g));
}
