#include "logicGame/support/BoardFixture.h"

#include <gtest/gtest.h>

// Every later board test stands on these two promises: a grid builds the board it says, and the
// printed board reads back as the same grid.
TEST(BoardFixture, GridRoundTripsThroughTheRealSetUp) {
    const char* grid = R"(
        1     2/109   .       #
        _/100 31/10   4/3     ./3
        202   201/4   5/108   6/10,109
    )";
    TestBoard board(grid);
    EXPECT_EQ(board.text(), canonical(grid));
    EXPECT_EQ(board.game().getCell(0, 1)->propertiesSets(), (std::vector<int>{2, 109, 1002}));
    EXPECT_EQ(board.game().getCell(1, 0)->propertiesSets(), (std::vector<int>{2, 100}));
    EXPECT_EQ(board.game().getCell(1, 3)->propertiesSets(), (std::vector<int>{3, 1}));
    EXPECT_EQ(board.game().getCell(0, 3)->propertiesSets(), (std::vector<int>{0}));
}

TEST(BoardFixture, InfoTextShowsClearedValuesAsDots) {
    TestBoard board("1 2 3\n4 5 6");
    GameDataTestPeer::info(board.game(), 1, 2).label = 1010;
    EXPECT_EQ(infoText(board.game(), &CellInfo::label), ". . .\n. . 1010\n");
}
