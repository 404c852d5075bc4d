#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "logicGame/data/helpers/MovesCounterHelper.h"
#include "logicGame/support/BoardFixture.h"
#include "platform/core/Calls.h"
#include "platform/core/Random.h"

using Lines = std::vector<std::string>;

namespace {

using Peer = GameDataTestPeer;

constexpr int HAMSTER = StaticData::BOOSTER_ID_HAMSTER;
constexpr int OLD_MAN = StaticData::BOOSTER_ID_OLDMAN;
constexpr int CAT = StaticData::BOOSTER_ID_CAT;
const std::string BOOSTER_STATE = "state 22 -1 -1";

std::shared_ptr<platform::ScriptedRandom> script(std::vector<double> values) {
    return std::make_shared<platform::ScriptedRandom>(std::move(values));
}

std::string idsText(const GameData::CellList& cells) {
    std::string out;
    for (const CellData* c : cells) out += (out.empty() ? "" : " ") + std::to_string(c->id());
    return out;
}

struct BoosterCase {
    const char* name;
    const char* grid;
    int cell;
    int booster;
    const char* after;
    const char* label;
    const char* kind;    // kindCombination
    const char* colour;  // blast colour
    const char* booster_;
};

void PrintTo(const BoosterCase& c, std::ostream* os) {
    *os << c.name;
}

const char* NONE = ". . .\n. . .\n";

}  // namespace

class BoosterTest : public ::testing::TestWithParam<BoosterCase> {};

// What each booster leaves on the board and in the scratch records; every one of them names the
// booster state once, after it has marked its cells.
TEST_P(BoosterTest, MarksOrConvertsThenNamesTheBoosterState) {
    const BoosterCase& c = GetParam();
    TestBoard board(c.grid);
    GameData& g = board.game();
    EventLog log(g);
    g.applyBooster(c.cell, c.booster);
    EXPECT_EQ(board.text(), canonical(c.after));
    EXPECT_EQ(infoText(g, &CellInfo::label), c.label);
    EXPECT_EQ(infoText(g, &CellInfo::kindCombination), c.kind);
    EXPECT_EQ(infoText(g, &CellInfo::color), c.colour);
    EXPECT_EQ(infoText(g, &CellInfo::booster), c.booster_);
    EXPECT_EQ(log.lines(), Lines{BOOSTER_STATE});
    EXPECT_TRUE(boardInvariants(g));
}

INSTANTIATE_TEST_SUITE_P(
    GameDataBoosters, BoosterTest,
    ::testing::Values(
        BoosterCase{"HamsterMarksItsCell", "1 2 3\n4 5 6", 4, HAMSTER, "1 2 3\n4 5 6", ". . .\n. 1 .\n", NONE,
                    NONE, ". . .\n. 1 .\n"},
        // A cell without a piece is marked too, for its layers that yield to boosters.
        BoosterCase{"HamsterOnAnEmptyCell", "1 2 3\n4 ./110 6", 4, HAMSTER, "1 2 3\n4 ./110 6",
                    ". . .\n. 1 .\n", NONE, NONE, ". . .\n. 1 .\n"},
        BoosterCase{"HamsterOnATrolleyMarksNothing", "1 2 3\n4 201 6", 4, HAMSTER, "1 2 3\n4 201 6", NONE,
                    NONE, NONE, NONE},
        BoosterCase{"HamsterOnSandstoneMarksNothing", "1 2 3\n4 202 6", 4, HAMSTER, "1 2 3\n4 202 6", NONE,
                    NONE, NONE, NONE},
        // Bombs, strips, the prism and barrels; not dynamites, chests, gems, boxes or plain pieces.
        BoosterCase{"OldManSetsOffEverySpecialPieceAndBarrel", "31 12 22 50\n71 41 61 1\n81 91 2 3", -1,
                    OLD_MAN, "31 12 22 50\n71 41 61 1\n81 91 2 3", "1 1 1 1\n1 . . .\n. . . .\n",
                    ". . . .\n. . . .\n. . . .\n", ". . . .\n. . . .\n. . . .\n",
                    ". . . .\n. . . .\n. . . .\n"},
        BoosterCase{"CatMakesAPrismOfAPlainPiece", "1 2 3\n4 5 6", 4, CAT, "1 2 3\n4 50 6", ". . .\n. 1 .\n",
                    ". . .\n. 50 .\n", ". . .\n. 5 .\n", NONE},
        BoosterCase{"CatOnAChest", "1 2 3\n4 65 6", 4, CAT, "1 2 3\n4 50 6", ". . .\n. 1 .\n",
                    ". . .\n. 50 .\n", ". . .\n. 5 .\n", NONE},
        BoosterCase{"CatOnAStripMakesAPrismSplit", "1 2 3\n4 15 6", 4, CAT, "1 2 3\n4 130 6",
                    ". . .\n. 1 .\n", ". . .\n. 130 .\n", ". . .\n. 5 .\n", NONE},
        BoosterCase{"CatOnABombMakesAPrismBomb", "1 2 3\n4 33 6", 4, CAT, "1 2 3\n4 140 6", ". . .\n. 1 .\n",
                    ". . .\n. 140 .\n", ". . .\n. 3 .\n", NONE},
        BoosterCase{"CatOnAPrismMakesAPrismWithPrism", "1 2 3\n4 50 6", 4, CAT, "1 2 3\n4 150 6",
                    ". . .\n. 1 .\n", ". . .\n. 150 .\n", NONE, NONE},
        BoosterCase{"CatOnADynamiteDoesNothing", "1 2 3\n4 41 6", 4, CAT, "1 2 3\n4 41 6", NONE, NONE, NONE,
                    NONE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameDataBoosters, ABoosterStartsANewComboWithAFreshCombinationId) {
    TestBoard board("1 2 3\n4 5 6");
    GameData& g = board.game();
    Peer::nextIdCombination(g);
    Peer::nextIdCombination(g);
    g.applyBooster(4, HAMSTER);
    EXPECT_EQ(g.cellInfo(1, 1).idCombination, 3);
    EXPECT_EQ(g.countCombo(), 0);
}

// The cell of a hamster or cat comes from a touch. One that names no cell of this board, or an
// unknown booster, is refused: nothing is marked, no combination id is spent, no state is named.
TEST(GameDataBoosters, ABoosterAimedOffTheBoardChangesNothingAndNamesNoState) {
    const char* grid = "1 2 3\n4 5 6";
    struct Bad {
        int cell, booster;
    };
    for (const Bad bad : {Bad{-1, HAMSTER}, Bad{-1, CAT}, Bad{6, HAMSTER}, Bad{6, CAT}, Bad{-7, CAT},
                          Bad{1000, HAMSTER}, Bad{2, 0}, Bad{2, 4}}) {
        SCOPED_TRACE(std::to_string(bad.cell) + " booster " + std::to_string(bad.booster));
        TestBoard board(grid);
        GameData& g = board.game();
        EventLog log(g);
        g.applyBooster(bad.cell, bad.booster);
        EXPECT_EQ(board.text(), canonical(grid));
        EXPECT_EQ(infoText(g, &CellInfo::label), NONE);
        EXPECT_EQ(infoText(g, &CellInfo::idCombination), NONE);
        EXPECT_EQ(g.activePrism(), nullptr);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(Peer::nextIdCombination(g), 1);
    }
}

// The booster turn that follows is an ordinary resolution step over the marked cells.
TEST(GameDataBoosters, TheOldMansTurnSetsOffBombsStripsAndBarrelsTogether) {
    TestBoard board(R"(
        1 2 3 4 5
        6 31 1 2 3
        4 5 6 1 2
        22 3 4 71 5
        1 2 32 6 4
    )");
    GameData& g = board.game();
    g.applyBooster(-1, OLD_MAN);
    Peer::collect(g);
    // Each bomb turns into a dynamite with its first blast, the strip clears its row and the
    // barrel goes; the blasts' records come depth-first.
    EXPECT_EQ(board.text(), canonical(R"(
        . . . 4 5
        . 41 . 2 3
        . . . 1 2
        . . . . .
        1 . 42 . 4
    )"));
    EXPECT_EQ(Peer::newSlowpokes(g).size(), 2u);
}

TEST(GameDataBoosters, TheHamstersTurnBreaksALayerThatYieldsToBoosters) {
    TestBoard board("1 2 3\n4 5/110 6");
    GameData& g = board.game();
    g.applyBooster(4, HAMSTER);
    Peer::collect(g);
    EXPECT_FALSE(g.getCell(1, 1)->hasProperty(StaticData::CELL_OIL));
}

// ---- Secondary-task awards ------------------------------------------------------------------------

TEST(GameDataAwards, TheHamstersCellsAreMarkedOneByOneAndOnlyTheLastNamesTheState) {
    TestBoard board("1 2 3\n4 5 6");
    GameData& g = board.game();
    EventLog log(g);
    g.applyAwardForSecondaryTask(0, HAMSTER, false);
    g.applyAwardForSecondaryTask(4, HAMSTER, false);
    EXPECT_TRUE(log.lines().empty());
    g.applyAwardForSecondaryTask(5, HAMSTER, true);
    EXPECT_EQ(log.lines(), Lines{BOOSTER_STATE});
    EXPECT_EQ(infoText(g, &CellInfo::label), "1 . .\n. 1 1\n");
    EXPECT_EQ(infoText(g, &CellInfo::idCombination), "1 . .\n. 2 3\n");
    EXPECT_EQ(infoText(g, &CellInfo::booster), "1 . .\n. 1 1\n");
}

TEST(GameDataAwards, ARefusedLastCellStillLetsTheMarkedOnesGo) {
    TestBoard board("1 2 3\n4 5 6");
    GameData& g = board.game();
    EventLog log(g);
    g.applyAwardForSecondaryTask(0, HAMSTER, false);
    g.applyAwardForSecondaryTask(-1, HAMSTER, true);
    EXPECT_EQ(log.lines(), Lines{BOOSTER_STATE});
    EXPECT_EQ(infoText(g, &CellInfo::label), "1 . .\n. . .\n");
}

struct ConversionCase {
    const char* name;
    const char* grid;
    int cell;
    int award;
    const char* after;
    bool converted;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class AwardConversionTest : public ::testing::TestWithParam<ConversionCase> {};

// The old man's and the cat's awards convert their piece in place and name no state; the level
// screen checks the end of the game itself.
TEST_P(AwardConversionTest, ConvertsInPlaceWithoutAState) {
    const ConversionCase& c = GetParam();
    TestBoard board(c.grid);
    GameData& g = board.game();
    const int id = g.getCellByNumber(c.cell) ? g.getCellByNumber(c.cell)->speckId : -1;
    EventLog log(g);
    g.applyAwardForSecondaryTask(c.cell, c.award, true);
    EXPECT_EQ(board.text(), canonical(c.after));
    EXPECT_EQ(log.lines(), c.converted ? Lines{"speck " + std::to_string(id) + " conversion"} : Lines{});
    EXPECT_TRUE(boardInvariants(g));
}

INSTANTIATE_TEST_SUITE_P(
    GameDataAwards, AwardConversionTest,
    ::testing::Values(ConversionCase{"OldManMakesAHorizontalStripOfTheColour", "1 2 3\n4 5 6", 4, OLD_MAN,
                                     "1 2 3\n4 25 6", true},
                      ConversionCase{"CatMakesAPlainPrism", "1 2 3\n4 5 6", 4, CAT, "1 2 3\n4 50 6", true},
                      ConversionCase{"CellWithoutAPiece", "1 2 3\n4 . 6", 4, CAT, "1 2 3\n4 . 6", false},
                      // No colour to give a strip.
                      ConversionCase{"TrolleyKeptByTheOldMan", "1 2 3\n4 201 6", 4, OLD_MAN, "1 2 3\n4 201 6",
                                     false},
                      ConversionCase{"CellOffTheBoard", "1 2 3\n4 5 6", 6, CAT, "1 2 3\n4 5 6", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameDataAwards, UpdateSpeckToBombAnswersTheCellOrMinusOne) {
    TestBoard board("1 . 3\n4 5 6");
    GameData& g = board.game();
    EXPECT_EQ(g.updateSpeckToBomb(3, StaticData::SPEAK_KIND_BOMB), 3);
    EXPECT_EQ(g.mapCode(1, 0), 34);
    EXPECT_EQ(g.speck(g.getCell(1, 0)->speckId)->type, 34);
    EXPECT_EQ(g.updateSpeckToBomb(1, StaticData::SPEAK_KIND_BOMB), -1);
    EXPECT_EQ(g.updateSpeckToBomb(-1, StaticData::SPEAK_KIND_BOMB), -1);
}

TEST(GameDataAwards, RandomPlainCellsComeFromThePlainPiecesOnly) {
    TestBoard board("1 . 31\n. 2 50\n61 # 201");
    GameData& g = board.game();
    EXPECT_EQ(idsText(g.getAllCellsByType(StaticData::SPEAK_KIND_NORMAL)), "0 4");
    struct Case {
        int n;
        std::vector<double> draws;
        const char* cells;
    };
    for (const Case& c : {Case{3, {0.99, 0.0}, "4 0"}, Case{1, {0.0}, "0"}, Case{0, {}, ""}}) {
        auto random = script(c.draws);
        platform::Random::Scope scope(random);
        EXPECT_EQ(idsText(g.getRandomNormalCells(c.n)), c.cells);
        EXPECT_FALSE(random->exhausted());
    }
}

TEST(GameDataAwards, HasBombsSeesBombsStripsPrismsAndBarrels) {
    struct Case {
        const char* grid;
        bool bombs;
    };
    for (const Case c :
         {Case{"1 2\n3 4", false}, Case{"1 2\n3 71", true}, Case{"50 2\n3 4", true}, Case{"1 12\n3 4", true},
          Case{"1 2\n33 4", true}, Case{"41 61 81\n91 201 202", false}}) {
        SCOPED_TRACE(c.grid);
        TestBoard board(c.grid);
        EXPECT_EQ(board.game().hasBombs(), c.bombs);
    }
}

// ---- End-of-level bombs ---------------------------------------------------------------------------

namespace {

// What happened by each tenth of a second, as "t=<tenths> <line>".
Lines runClock(EventLog& log, int tenths) {
    Lines out;
    auto take = [&](int t) {
        for (const std::string& line : log.lines()) out.push_back("t=" + std::to_string(t) + " " + line);
        log.clear();
    };
    take(0);
    for (int t = 1; t <= tenths; ++t) {
        platform::Clocks::manualGlobal().advanceMs(100);
        take(t);
    }
    return out;
}

}  // namespace

TEST(GameDataEndBombs, FourBombsArriveAPartThenEverySpecialPieceGoesOff) {
    TestBoard board(R"(
        1 2 3 4
        5 6 1 2
        3 4 5 6
        13 2 3 4
    )");
    GameData& g = board.game();
    // Four cells of the plain ones, then one kind per bomb: strip H, strip V, bomb, strip H.
    platform::Random::Scope scope(script({0.0, 0.0, 0.7, 0.45, 0.0, 0.4, 0.7, 0.1}));
    EventLog log(g);
    g.addAndBlowBombs(4);
    const int a = g.getCell(0, 0)->speckId, b = g.getCell(0, 1)->speckId;
    const int c = g.getCell(2, 3)->speckId, d = g.getCell(1, 3)->speckId;
    EXPECT_EQ(runClock(log, 13),
              (Lines{"t=0 speck " + std::to_string(a) + " conversion",
                     "t=3 speck " + std::to_string(b) + " conversion",
                     "t=6 speck " + std::to_string(c) + " conversion",
                     "t=9 speck " + std::to_string(d) + " conversion", "t=12 " + BOOSTER_STATE}));
    EXPECT_EQ(board.text(), canonical(R"(
        21 12 3 4
        5 6 1 22
        3 4 5 36
        13 2 3 4
    )"));
    // The new pieces and the strip that stood there before, all in one booster use.
    EXPECT_EQ(infoText(g, &CellInfo::label), "1 1 . .\n. . . 1\n. . . 1\n1 . . .\n");
    EXPECT_EQ(infoText(g, &CellInfo::idCombination), "1 1 . .\n. . . 1\n. . . 1\n1 . . .\n");

    // The booster turn: every one of them goes off, and the blasts take the rest of the board; the
    // bomb stays as a dynamite for its second blast.
    Peer::collect(g);
    EXPECT_EQ(board.text(), canonical(R"(
        . . . .
        . . . .
        . . . 46
        . . . .
    )"));
}

TEST(GameDataEndBombs, WithoutPlainPiecesTheSpecialPiecesGoOffAtOnce) {
    TestBoard board("31 61\n81 12");
    GameData& g = board.game();
    EventLog log(g);
    g.addAndBlowBombs(4);
    EXPECT_EQ(log.lines(), Lines{BOOSTER_STATE});
    EXPECT_EQ(infoText(g, &CellInfo::label), "1 .\n. 1\n");
    EXPECT_EQ(platform::Clocks::manualGlobal().pendingCount(), 0u);
}

// Leaving the level while the bombs arrive: teardown cancels the rest of the chain.
TEST(GameDataEndBombs, TeardownCancelsTheChain) {
    TestBoard board("1 2 3\n4 5 6");
    GameData& g = board.game();
    platform::Random::Scope scope(script({0.0, 0.0, 0.0, 0.0, 0.0, 0.0}));
    EventLog log(g);
    g.addAndBlowBombs(3);
    platform::Clocks::manualGlobal().advanceMs(300);
    ASSERT_EQ(log.lines().size(), 2u);
    g.destroy();
    platform::Clocks::manualGlobal().advanceMs(2000);
    // Neither the third bomb nor the booster state: the cells the chain held are gone.
    EXPECT_EQ(log.lines().size(), 2u);
}

// ---- Fuses ----------------------------------------------------------------------------------------

namespace {

using Fuse = std::optional<MovesCounterHelper::EndGameCounter>;

}  // namespace

// Fuses shorten once per swap turn; a barrel that arrives during a turn loses its first count at
// the end of the turn after.
TEST(GameDataFuses, AFuseOfTwoSetInTurnFiveRunsOutAtTheEndOfTurnSeven) {
    TestBoard board("1 2 3\n4 5 6", 6,
                    {{"barrel_conf", {{"dencity", 0}, {"max", 0}, {"count", 0}, {"fuse", 2}}}});
    GameData& g = board.game();
    EXPECT_EQ(g.checkEndGameCounters(), Fuse{});  // the level's start
    for (int turn = 1; turn <= 4; ++turn) EXPECT_EQ(g.checkEndGameCounters(), Fuse{});

    // Turn 5 brings a barrel to (1, 0).
    SpeckData& barrel = *g.speck(g.getCell(1, 0)->speckId);
    Peer::changeMaps(g, 1, 0, 74);
    barrel.create(1, 0, 74);
    EventLog log(g);
    EXPECT_EQ(g.checkEndGameCounters(), Fuse{});
    EXPECT_EQ(barrel.gameCounter(), 2);
    EXPECT_EQ(g.checkEndGameCounters(), Fuse{});  // turn 6
    EXPECT_EQ(barrel.gameCounter(), 1);

    // A booster turn between them ticks nothing.
    log.clear();
    g.applyBooster(2, HAMSTER);
    g.deleteGroupsCollection();
    for (const std::string& line : log.lines()) EXPECT_FALSE(line.ends_with("gameCounter")) << line;
    EXPECT_EQ(barrel.gameCounter(), 1);

    EXPECT_EQ(g.checkEndGameCounters(), (Fuse{{74, 1, 0}}));  // turn 7
    EXPECT_EQ(barrel.gameCounter(), 0);
}

TEST(GameDataFuses, TheFirstFuseOutInScanOrderIsAnsweredAndTheRestWait) {
    struct Case {
        const char* grid;
        Fuse first;
        int waitingI, waitingJ;  // the barrel not ticked this time
    };
    for (const Case& c : {Case{"1 2 3\n4 5 71\n72 2 3", Fuse{{71, 1, 2}}, 2, 0},
                          Case{"1 72 71\n4 5 6", Fuse{{72, 0, 1}}, 0, 2}}) {
        SCOPED_TRACE(c.grid);
        TestBoard board(c.grid, 6,
                        {{"barrel_conf", {{"dencity", 0}, {"max", 0}, {"count", 0}, {"fuse", 1}}}});
        GameData& g = board.game();
        EXPECT_EQ(g.checkEndGameCounters(), Fuse{});
        EXPECT_EQ(g.checkEndGameCounters(), c.first);
        EXPECT_EQ(g.speck(g.getCell(c.waitingI, c.waitingJ)->speckId)->gameCounter(), 1);
    }
}

TEST(GameDataFuses, AStartBarrelWithFuseZeroRunsOutAtTheFirstSwapTurn) {
    TestBoard board("1 2 3\n4 71 6", 6,
                    {{"barrel_conf", {{"dencity", 0}, {"max", 0}, {"count", 0}, {"fuse", 0}}}});
    GameData& g = board.game();
    g.checkEndGameCounters();  // the level's start, whose answer the controller ignores
    EXPECT_EQ(g.checkEndGameCounters(), (Fuse{{71, 1, 1}}));
}

// ---- Dynamites ------------------------------------------------------------------------------------

TEST(GameDataDynamites, ADynamiteThatFellTwoRowsBlastsAroundItsNewCell) {
    platform::Random::Scope scope(std::make_shared<platform::SeededRandom>(1));
    TestBoard board(R"(
        4 5 6 4
        5 31 4 6
        6 2 5 4
        2 . 3 5
    )");
    GameData& g = board.game();
    const int dynamite = g.getCell(1, 1)->speckId;
    // The hamster sets the bomb off: it becomes a dynamite with its first blast, and the fall
    // takes it down past the blasted cell into the empty one below.
    g.applyBooster(g.getCell(1, 1)->id(), HAMSTER);
    g.deleteGroupsCollection();
    ASSERT_TRUE(g.hasActiveDynamites());
    ASSERT_EQ(g.speck(dynamite)->cI, 3);
    ASSERT_EQ(g.speck(dynamite)->cJ, 1);
    ASSERT_EQ(g.mapCode(3, 1), 41);

    std::set<std::string> around;
    for (int i = 2; i <= 4; ++i)
        for (int j = 0; j <= 2; ++j)
            if (const CellData* cell = g.getCell(i, j); cell && cell->speckId >= 0)
                around.insert("speck " + std::to_string(cell->speckId) + " delete");
    ASSERT_TRUE(around.contains("speck " + std::to_string(dynamite) + " delete"));
    EventLog log(g);
    g.explodeDynamites();

    std::set<std::string> deleted;
    for (const std::string& line : log.lines())
        if (line.ends_with(" delete")) deleted.insert(line);
    EXPECT_EQ(deleted, around);
    EXPECT_FALSE(g.hasActiveDynamites());
    EXPECT_TRUE(boardInvariants(g));
}

// A chest that a booster or an award turns into a special piece leaves its spare lives behind:
// the new piece goes off on its first hit like any other.
struct ChestConversionCase {
    const char* name;
    std::function<void(GameData&)> convert;
    int code;  // what the chest became
};

void PrintTo(const ChestConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class ChestConversionTest : public ::testing::TestWithParam<ChestConversionCase> {};

TEST_P(ChestConversionTest, TheNewPieceGoesOnItsFirstHit) {
    const ChestConversionCase& c = GetParam();
    TestBoard board("5 2 3\n4 65 6");
    GameData& g = board.game();
    c.convert(g);
    ASSERT_EQ(g.mapCode(1, 1), c.code);
    Peer::collect(g);
    EXPECT_EQ(g.mapCode(1, 1), -1) << board.text();
    EXPECT_EQ(g.mapCode(0, 0), c.code == StaticData::SPEAK_KIND_PRISM ? -1 : 5) << board.text();
    EXPECT_TRUE(boardInvariants(g));
}

INSTANTIATE_TEST_SUITE_P(
    GameDataBoosters, ChestConversionTest,
    ::testing::Values(ChestConversionCase{"CatBooster", [](GameData& g) { g.applyBooster(4, CAT); }, 50},
                      ChestConversionCase{"CatAward",
                                          [](GameData& g) {
                                              g.applyAwardForSecondaryTask(4, CAT, true);
                                              Peer::putCommunicationBombs(g, 1, 1, 50, 5);
                                          },
                                          50},
                      ChestConversionCase{"OldManAward",
                                          [](GameData& g) {
                                              g.applyAwardForSecondaryTask(4, OLD_MAN, true);
                                              Peer::putCommunicationBombs(g, 1, 1, 25);
                                          },
                                          25}),
    [](const auto& info) { return std::string(info.param.name); });
