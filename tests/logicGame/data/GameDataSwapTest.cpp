#include <gtest/gtest.h>

#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/support/BoardFixture.h"

using Lines = std::vector<std::string>;

namespace {

struct SwapCase {
    const char* name;
    const char* grid;
    int first;  // cell numbers; the first is the cell the player picked
    int second;
    bool accepted;
};

void PrintTo(const SwapCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class SwapTest : public ::testing::TestWithParam<SwapCase> {};

// Which swaps stand. A refused one sends both pieces back, names stNOCHANGE and changes nothing.
TEST_P(SwapTest, AcceptsOrRefusesAndARefusalChangesNothing) {
    const SwapCase& c = GetParam();
    TestBoard board(c.grid);
    GameData& g = board.game();
    EventLog log(g);
    const int id1 = g.getCellByNumber(c.first)->speckId;
    const int id2 = g.getCellByNumber(c.second)->speckId;

    EXPECT_EQ(g.changePlace(c.first, c.second), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(g.getCellByNumber(c.first)->speckId, id2);
        EXPECT_EQ(g.getCellByNumber(c.second)->speckId, id1);
        EXPECT_EQ(log.lines().back(), "state 1 " + std::to_string(c.first) + " " + std::to_string(c.second));
    } else {
        EXPECT_EQ(board.text(), canonical(c.grid));
        EXPECT_EQ(log.lines(), (Lines{"speck " + std::to_string(id1) + " back",
                                      "speck " + std::to_string(id2) + " back", "state 2 -1 -1"}));
    }
    EXPECT_TRUE(boardInvariants(g));
}

INSTANTIATE_TEST_SUITE_P(
    GameDataSwap, SwapTest,
    ::testing::Values(SwapCase{"PrismWithTrolley", "50 201 3\n2 4 5", 0, 1, true},
                      SwapCase{"SandstoneWithPrism", "202 50 3\n2 4 5", 0, 1, true},
                      SwapCase{"PrismWithDynamite", "41 50 3\n2 4 5", 1, 0, true},
                      // Moving the plain 1 onto the trolley's cell would complete a column of 1s.
                      SwapCase{"TrolleyWithPlainThatWouldMatch", "201 1 2\n1 3 4\n1 5 6", 0, 1, false},
                      SwapCase{"SandstoneWithStrip", "202 12 3\n4 5 6", 1, 0, false},
                      SwapCase{"TrolleyWithBomb", "201 31 3\n4 5 6", 0, 1, false},
                      SwapCase{"BombWithStrip", "31 22 3\n4 5 6", 0, 1, true},
                      SwapCase{"StripWithStrip", "12 23 3\n4 5 6", 0, 1, true},
                      SwapCase{"BombWithBomb", "31 32 3\n4 5 6", 1, 0, true},
                      SwapCase{"PlainWithoutRun", "1 2 3\n4 5 6", 0, 1, false},
                      SwapCase{"StripWithPlainWithoutRun", "12 2 3\n4 5 6", 0, 1, false},
                      // The first cell gets the 5, which matches nothing; the run of 1s forms at the second.
                      SwapCase{"RunOnlyAtTheSecondCell", "1 5 1 1\n2 3 4 6", 0, 1, true},
                      SwapCase{"RunAtTheFirstCell", "5 1 1 4\n1 2 3 6", 0, 4, true},
                      SwapCase{"VerticalRun", "2 1 3\n1 4 5\n1 6 2", 1, 0, true},
                      // The same row with the last 1 under ice: an iced piece takes part in no run.
                      SwapCase{"IcedNeighbourNotCounted", "1 5 1 1/109\n2 3 4 6", 0, 1, false},
                      // A special piece of the colour matches like a plain one.
                      SwapCase{"StripCompletesARunByColour", "1 5 11 61\n2 3 4 6", 0, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct PairCase {
    const char* name;
    const char* grid;  // the pair stands at (0, 0), the cell picked first, and (0, 1)
    const char* after;
    int removedAt;  // column of the cell set for removal, -1 for none
    int kind;       // its scoring class
    int colour;     // its blast colour
    int markedAt;   // column of the prism-marked partner, -1 for none
    int activeAt;   // column of the active prism, -1 for none
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class PairRuleTest : public ::testing::TestWithParam<PairCase> {};

// Two special pieces swapped together make a combined piece, set for removal on one cell.
TEST_P(PairRuleTest, TurnsTheCodesAndSetsTheCellForRemoval) {
    const PairCase& c = GetParam();
    TestBoard board(c.grid);
    GameData& g = board.game();
    ASSERT_TRUE(g.changePlace(0, 1));
    EXPECT_EQ(board.text(), canonical(c.after));
    EXPECT_TRUE(boardInvariants(g));
    for (int j = 0; j < 2; ++j) {
        const CellInfo& ci = g.cellInfo(0, j);
        SCOPED_TRACE("column " + std::to_string(j));
        if (j == c.removedAt) {
            EXPECT_EQ(ci.label, CellInfo::DEL_NORMAL);
            EXPECT_EQ(ci.idCombination, 1);
            EXPECT_EQ(ci.kindCombination, c.kind);
            EXPECT_EQ(ci.color, c.colour);
        } else {
            EXPECT_EQ(ci.label, CellInfo::DEL_NO);
        }
        EXPECT_EQ(ci.prismMarked, j == c.markedAt);
    }
    EXPECT_EQ(g.activePrism(), c.activeAt < 0 ? nullptr : g.getCell(0, c.activeAt));
}

INSTANTIATE_TEST_SUITE_P(
    GameDataSwap, PairRuleTest,
    ::testing::Values(
        // A horizontal strip swapped onto a vertical strip of another colour.
        PairCase{"StripAndStrip", "22 13 5\n4 5 6", "3 102 5\n4 5 6", 1, 100, -1, -1, -1},
        PairCase{"BombAndStrip", "31 22 5\n4 5 6", "2 121 5\n4 5 6", 1, 120, -1, -1, -1},
        PairCase{"StripAndBomb", "22 31 5\n4 5 6", "1 122 5\n4 5 6", 1, 120, -1, -1, -1},
        PairCase{"BombAndBomb", "31 34 5\n4 5 6", "4 111 5\n4 5 6", 1, 110, -1, -1, -1},
        PairCase{"PrismAndStrip", "50 12 5\n4 5 6", "12 130 5\n4 5 6", 1, 130, 2, 0, 1},
        PairCase{"BombAndPrism", "33 50 5\n4 5 6", "140 33 5\n4 5 6", 0, 140, 3, 1, 0},
        PairCase{"PrismAndPrism", "50 50 5\n4 5 6", "50 150 5\n4 5 6", 1, 150, -1, -1, -1},
        PairCase{"PrismOntoPlain", "50 4 5\n4 5 6", "4 50 5\n4 5 6", 1, 50, 4, 0, 1},
        PairCase{"PlainOntoPrism", "5 50 1\n4 5 6", "50 5 1\n4 5 6", 0, 50, 5, 1, 0},
        PairCase{"ChestOntoPrism", "61 50 1\n4 5 6", "50 61 1\n4 5 6", 0, 50, 1, 1, 0},
        // No rule: the swap stands as it is.
        PairCase{"PrismAndDynamite", "50 41 5\n4 5 6", "41 50 5\n4 5 6", -1, 0, 0, -1, -1},
        PairCase{"PlainRun", "1 5 1 1\n2 3 4 6", "5 1 1 1\n2 3 4 6", -1, 0, 0, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameDataSwap, PiecesMoveFirstThenTheStateIsNamed) {
    TestBoard board("1 5 1 1\n2 3 4 6");
    EventLog log(board.game());
    ASSERT_TRUE(board.game().changePlace(0, 1));
    EXPECT_EQ(log.lines(), (Lines{"speck 0 place", "speck 1 place", "state 1 0 1"}));
}

TEST(GameDataSwap, ResetsTheComboCountOfTheMove) {
    TestBoard board("1 5 1 1\n2 3 4 6");
    EXPECT_EQ(board.game().countCombo(), 0);
    ASSERT_TRUE(board.game().changePlace(0, 1));
    EXPECT_EQ(board.game().countCombo(), 0);
}

// Requests from touches that do not name two neighbouring pieces of this board change nothing; the
// controller still gets its answer, so it goes back to waiting.
TEST(GameDataSwap, RefusesBadCellNumbersWithoutTouchingTheBoard) {
    const char* grid = "1 5 1 1\n2 . 4 #\n3 4 5 6";
    struct Bad {
        int first, second;
    };
    for (const Bad bad : {Bad{0, 12}, Bad{-1, 0}, Bad{11, 12}, Bad{0, 2}, Bad{0, 5}, Bad{1, 5}, Bad{6, 7},
                          Bad{3, 7}, Bad{3, 4}, Bad{1, 1}}) {
        SCOPED_TRACE(std::to_string(bad.first) + " " + std::to_string(bad.second));
        TestBoard board(grid);
        EventLog log(board.game());
        EXPECT_FALSE(board.game().changePlace(bad.first, bad.second));
        EXPECT_EQ(board.text(), canonical(grid));
        EXPECT_EQ(log.lines(), Lines{"state 2 -1 -1"});
    }
}

TEST(GameDataSwap, NumbersOfALargerEarlierBoardAreRefused) {
    { TestBoard big("1 2 3 4 5\n4 5 6 1 2\n1 2 3 4 5"); }
    TestBoard board("1 5 1 1\n2 3 4 6");
    EXPECT_FALSE(board.game().changePlace(8, 9));
    EXPECT_FALSE(board.game().changePlace(7, 8));
}
