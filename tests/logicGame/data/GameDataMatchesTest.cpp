#include <gtest/gtest.h>

#include <initializer_list>

#include "logicGame/support/BoardFixture.h"
#include "platform/core/Random.h"

namespace {

using Peer = GameDataTestPeer;

// The first half of a resolution step: the swapped cells marked, the runs found, the pieces made.
void findAndMake(TestBoard& board, std::initializer_list<int> active = {}) {
    Peer::setActive(board.game(), std::vector<int>(active));
    Peer::findRuns(board.game());
    Peer::convertSpecksToBombs(board.game());
}

}  // namespace

TEST(GameDataMatches, VerticalRunOfThreeIsLabelledWithItsGeometryAndMakesNoPiece) {
    const char* grid = R"(
        1 2 3
        2 3 1
        3 1 2
        1 2 3
        2 3 1
        4 1 2
        4 2 3
        4 3 1
    )";
    TestBoard board(grid);
    GameData& g = board.game();
    EXPECT_TRUE(Peer::findRuns(g));
    const std::string none = ". . .\n. . .\n. . .\n. . .\n. . .\n";
    EXPECT_EQ(infoText(g, &CellInfo::label), none + "1 . .\n1 . .\n1 . .\n");
    EXPECT_EQ(infoText(g, &CellInfo::rowStart), none + "0 . .\n1 . .\n2 . .\n");
    EXPECT_EQ(infoText(g, &CellInfo::rowCount), none + "2 . .\n2 . .\n2 . .\n");
    EXPECT_EQ(infoText(g, &CellInfo::kindCombination), none + "0 . .\n1 . .\n0 . .\n");
    EXPECT_EQ(infoText(g, &CellInfo::colStart), none + ". . .\n. . .\n. . .\n");
    Peer::convertSpecksToBombs(g);
    EXPECT_EQ(board.text(), canonical(grid));
}

TEST(GameDataMatches, CrossingRunsAddTheirLabelsAndTheRowScanLeavesItsIdOnTheCrossing) {
    TestBoard board(R"(
        1 3 4 5 6
        1 4 5 6 3
        1 1 1 3 4
        3 5 6 4 5
        4 6 3 5 6
    )");
    GameData& g = board.game();
    Peer::findRuns(g);
    EXPECT_EQ(infoText(g, &CellInfo::label), "1 . . . .\n1 . . . .\n2 1 1 . .\n. . . . .\n. . . . .\n");
    // Columns are scanned before rows, so the vertical run has the lower id.
    EXPECT_EQ(infoText(g, &CellInfo::idCombination),
              "1 . . . .\n1 . . . .\n2 2 2 . .\n. . . . .\n. . . . .\n");
    EXPECT_EQ(infoText(g, &CellInfo::kindCombination),
              "0 . . . .\n1 . . . .\n0 1 0 . .\n. . . . .\n. . . . .\n");
}

namespace {

struct ShapeCase {
    const char* name;
    const char* grid;
    std::vector<int> active;  // cell numbers of the swap that started the step; none in a cascade
    const char* after;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Which shape makes which special piece, and on which cell it lands. The run's other pieces are
// still on the board: removing them is the next part of the step.
TEST_P(ShapeTest, MakesItsPieceOnItsCell) {
    const ShapeCase& c = GetParam();
    TestBoard board(c.grid);
    Peer::setActive(board.game(), c.active);
    Peer::findRuns(board.game());
    Peer::convertSpecksToBombs(board.game());
    EXPECT_EQ(board.text(), canonical(c.after));
    EXPECT_TRUE(boardInvariants(board.game()));
}

INSTANTIATE_TEST_SUITE_P(
    GameDataMatches, ShapeTest,
    ::testing::Values(
        ShapeCase{"ThreeAlone", "2 2 2 3\n3 4 5 6", {}, "2 2 2 3\n3 4 5 6"},
        ShapeCase{"FourHorizontalOnTheMovedPiece", "2 2 2 2 3\n3 4 5 6 4", {1, 6}, "2 22 2 2 3\n3 4 5 6 4"},
        ShapeCase{"FourHorizontalInACascade", "2 2 2 2 3\n3 4 5 6 4", {}, "2 2 22 2 3\n3 4 5 6 4"},
        // The walk from the left stops at the swapped strip, before any plain piece: no strip.
        ShapeCase{"FourWhoseSwappedEndIsAStrip", "12 2 2 2 3\n3 4 5 6 4", {0, 5}, "12 2 2 2 3\n3 4 5 6 4"},
        ShapeCase{"FourVerticalInACascade", "2 3\n2 4\n2 5\n2 6\n3 4", {}, "2 3\n2 4\n12 5\n2 6\n3 4"},
        ShapeCase{
            "FiveVerticalInACascade", "2 3\n2 4\n2 5\n2 6\n2 3\n3 4", {}, "2 3\n2 4\n50 5\n2 6\n2 3\n3 4"},
        ShapeCase{"FiveHorizontalOnTheMovedPiece", "2 2 2 2 2\n3 4 5 6 3", {1, 6}, "2 50 2 2 2\n3 4 5 6 3"},
        ShapeCase{"SixHorizontalInACascade", "2 2 2 2 2 2\n3 4 5 6 3 4", {}, "2 2 2 50 2 2\n3 4 5 6 3 4"},
        ShapeCase{"L",
                  "1 3 4 5 6\n1 4 5 6 3\n1 1 1 3 4\n3 5 6 4 5\n4 6 3 5 6",
                  {},
                  "1 3 4 5 6\n1 4 5 6 3\n31 1 1 3 4\n3 5 6 4 5\n4 6 3 5 6"},
        ShapeCase{"T",
                  "1 1 1 3 4\n4 1 5 6 3\n5 1 6 4 5\n3 5 4 5 6",
                  {},
                  "1 31 1 3 4\n4 1 5 6 3\n5 1 6 4 5\n3 5 4 5 6"},
        ShapeCase{"Plus", "3 1 4 5\n1 1 1 6\n4 1 5 3\n5 6 3 4", {}, "3 1 4 5\n1 31 1 6\n4 1 5 3\n5 6 3 4"},
        // The vertical four's last cell asks for a lone strip, but the crossing already used its run.
        ShapeCase{"FourCrossingThree",
                  "1 1 1 3\n4 1 5 6\n5 1 6 4\n3 1 4 5\n6 5 3 4",
                  {},
                  "1 31 1 3\n4 1 5 6\n5 1 6 4\n3 1 4 5\n6 5 3 4"},
        ShapeCase{"FiveCrossingThree",
                  "3 4 1 5 6\n1 1 1 1 1\n4 5 1 6 3\n5 6 3 4 5",
                  {},
                  "3 4 1 5 6\n1 1 50 1 1\n4 5 1 6 3\n5 6 3 4 5"},
        // The crossing asks for nothing; the first lone run to be decided puts its prism on its
        // middle, which is the crossing, and that uses up the other run too.
        ShapeCase{"FiveCrossingFive",
                  "3 4 1 5 6\n4 5 1 6 3\n1 1 1 1 1\n5 6 1 3 4\n6 3 1 4 5",
                  {},
                  "3 4 1 5 6\n4 5 1 6 3\n1 1 50 1 1\n5 6 1 3 4\n6 3 1 4 5"},
        ShapeCase{"RunOfSpecialsByColour", "61 81 91 71 3\n3 4 5 6 4", {}, "61 81 91 71 3\n3 4 5 6 4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameDataMatches, PlacedPieceLeavesTheRunsLabelledAndItsOwnCellCleared) {
    TestBoard board("1 3 4 5 6\n1 4 5 6 3\n1 1 1 3 4\n3 5 6 4 5\n4 6 3 5 6");
    GameData& g = board.game();
    findAndMake(board);
    // The corner's record is cleared, so the removal that follows leaves the new bomb; the other
    // cells of both runs keep their labels and lose the middle-cell bonus.
    EXPECT_EQ(infoText(g, &CellInfo::label), "1 . . . .\n1 . . . .\n. 1 1 . .\n. . . . .\n. . . . .\n");
    EXPECT_EQ(infoText(g, &CellInfo::kindCombination),
              "0 . . . .\n0 . . . .\n. 0 0 . .\n. . . . .\n. . . . .\n");
    EXPECT_EQ(infoText(g, &CellInfo::idCombination),
              "2 . . . .\n2 . . . .\n. 2 2 . .\n. . . . .\n. . . . .\n");
    EXPECT_TRUE(g.cellInfo(0, 0).hasBomb());
    EXPECT_TRUE(g.cellInfo(2, 2).hasBomb());
    // Its conversion is the step's first record.
    const auto& packs = g.delPacks().getPacks();
    ASSERT_EQ(packs.size(), 1u);
    ASSERT_EQ(packs[0].packSpecks.size(), 1u);
    const DeletedInfo& record = packs[0].packSpecks[0];
    EXPECT_TRUE(record.conversion);
    EXPECT_EQ(record.type, 31);
    EXPECT_EQ(record.idCell, 10);
    EXPECT_EQ(record.speckId, g.getCell(2, 0)->speckId);
}

namespace {

struct GemCase {
    const char* name;
    const char* grid;
    std::vector<double> draws;
    const char* after;
};

void PrintTo(const GemCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class GemAtCrossingTest : public ::testing::TestWithParam<GemCase> {};

// A gem is no plain piece: the bomb of its L goes to a plain cell of the gem's vertical run, tried
// from a random offset and wrapping without the first offset, else to one of its horizontal run.
TEST_P(GemAtCrossingTest, BombGoesToAPlainCellOfItsRuns) {
    const GemCase& c = GetParam();
    TestBoard board(c.grid);
    auto random = std::make_shared<platform::ScriptedRandom>(c.draws);
    platform::Random::Scope scope(random);
    findAndMake(board);
    EXPECT_EQ(board.text(), canonical(c.after));
    EXPECT_EQ(random->draws(), c.draws.size());
}

INSTANTIATE_TEST_SUITE_P(
    GameDataMatches, GemAtCrossingTest,
    ::testing::Values(
        GemCase{"FirstOffset", "1 3 4\n1 4 5\n81 1 1\n3 5 6", {0.0}, "31 3 4\n1 4 5\n81 1 1\n3 5 6"},
        GemCase{"SecondOffset", "1 3 4\n1 4 5\n81 1 1\n3 5 6", {0.7}, "1 3 4\n31 4 5\n81 1 1\n3 5 6"},
        // From offset 1 the tries are 1 and 2 (a strip, the gem); offset 0 is never tried.
        GemCase{"WrapLeavesTheTopUntried",
                "1 3 4\n11 4 5\n81 1 1\n3 5 6",
                {0.7, 0.0},
                "1 3 4\n11 4 5\n81 31 1\n3 5 6"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct MemberCase {
    const char* name;
    const char* grid;
    bool markThird;  // the third cell holds the partner of a prism swap
    bool run;
};

void PrintTo(const MemberCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class RunMemberTest : public ::testing::TestWithParam<MemberCase> {};

TEST_P(RunMemberTest, TakesPartInARunOrBreaksIt) {
    const MemberCase& c = GetParam();
    TestBoard board(c.grid);
    if (c.markThird) Peer::info(board.game(), 0, 2).prismMarked = true;
    EXPECT_EQ(Peer::findRuns(board.game()), c.run);
    EXPECT_EQ(infoText(board.game(), &CellInfo::label), c.run ? "1 1 1 .\n. . . .\n" : ". . . .\n. . . .\n");
}

INSTANTIATE_TEST_SUITE_P(GameDataMatches, RunMemberTest,
                         ::testing::Values(MemberCase{"Plain", "1 1 1 3\n3 4 5 6", false, true},
                                           MemberCase{"Strip", "1 1 21 3\n3 4 5 6", false, true},
                                           MemberCase{"Bomb", "1 1 31 3\n3 4 5 6", false, true},
                                           MemberCase{"Chest", "1 1 61 3\n3 4 5 6", false, true},
                                           MemberCase{"Barrel", "1 1 71 3\n3 4 5 6", false, true},
                                           MemberCase{"Gem", "1 1 81 3\n3 4 5 6", false, true},
                                           MemberCase{"Box", "1 1 91 3\n3 4 5 6", false, true},
                                           MemberCase{"Stapled", "1 1 1/108 3\n3 4 5 6", false, true},
                                           MemberCase{"Iced", "1 1 1/109 3\n3 4 5 6", false, false},
                                           MemberCase{"Dynamite", "1 1 41 3\n3 4 5 6", false, false},
                                           MemberCase{"PrismMarked", "1 1 1 3\n3 4 5 6", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameDataMatches, TrolleyLabelledAtItsRailEndMakesNoBomb) {
    const char* grid = "201 1 2\n3 4 5";
    TestBoard board(grid);
    Peer::info(board.game(), 0, 0).label = CellInfo::DEL_TROLLEY;
    Peer::convertSpecksToBombs(board.game());
    EXPECT_EQ(board.text(), canonical(grid));
    EXPECT_TRUE(board.game().delPacks().getPacks().empty());
}

namespace {

struct CatCase {
    const char* name;
    const char* piece;
    int code;    // the cell's code after
    int colour;  // its blast colour
    bool setOff;
    bool active;  // it becomes the active prism
};

void PrintTo(const CatCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class PrismaCellTest : public ::testing::TestWithParam<CatCase> {};

TEST_P(PrismaCellTest, TurnsThePieceIntoItsPrismForm) {
    const CatCase& c = GetParam();
    TestBoard board(std::string(c.piece) + " 3\n4 5");
    GameData& g = board.game();
    const int before = g.mapCode(0, 0);
    Peer::putPrismaCell(g, 0, 0);
    const CellInfo& ci = g.cellInfo(0, 0);
    EXPECT_EQ(g.mapCode(0, 0), c.setOff ? c.code : before);
    EXPECT_EQ(ci.label, c.setOff ? CellInfo::DEL_NORMAL : CellInfo::DEL_NO);
    EXPECT_EQ(ci.color, c.colour);
    EXPECT_EQ(g.activePrism(), c.active ? g.getCell(0, 0) : nullptr);
    EXPECT_TRUE(boardInvariants(g));
}

INSTANTIATE_TEST_SUITE_P(
    GameDataMatches, PrismaCellTest,
    ::testing::Values(
        CatCase{"StripV", "12", 130, 2, true, true}, CatCase{"StripH", "23", 130, 3, true, true},
        CatCase{"Bomb", "34", 140, 4, true, true}, CatCase{"Prism", "50", 150, -1, true, false},
        CatCase{"Plain", "5", 50, 5, true, true}, CatCase{"Chest", "61", 50, 1, true, true},
        CatCase{"Gem", "81", 50, 1, true, true}, CatCase{"Dynamite", "41", 0, -1, false, false},
        CatCase{"Trolley", "201", 0, -1, false, false}, CatCase{"Sandstone", "202", 0, -1, false, false},
        CatCase{"NoPiece", ".", 0, -1, false, false}, CatCase{"Earth", "_/100", 0, -1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });
