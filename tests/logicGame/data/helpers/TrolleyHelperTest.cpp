#include "logicGame/data/helpers/TrolleyHelper.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "logicGame/support/BoardFixture.h"

using Cell = TrolleyHelper::Cell;
using Path = std::vector<Cell>;

namespace {

TrolleyHelper::Cells cellsOf(const GameData& g) {
    return {{g.getCell(0, 0), static_cast<size_t>(g.rows() * g.cols())}, g.rows(), g.cols()};
}

}  // namespace

// Two spawns share a stretch of rail. The first path, from (0, 0), turns down into a dead end and
// never reaches (0, 1); the second runs left over (0, 1) and on into the first path's cells, whose
// index stays the first path's.
TEST(TrolleyHelper, PathsFollowRailsDownFirstAndTheFirstPathOwnsACellsIndex) {
    TestBoard board(R"(
        ./4,14  ./15  ./4,15
        ./14    #     .
    )");
    const GameData& g = board.game();

    EXPECT_EQ(TrolleyHelper::paths(),
              (std::vector<Path>{{{0, 0}, {1, 0}}, {{0, 2}, {0, 1}, {0, 0}, {1, 0}}}));
    EXPECT_EQ(TrolleyHelper::pathIndex(0, 0), 0);
    EXPECT_EQ(TrolleyHelper::pathIndex(1, 0), 1);
    EXPECT_EQ(TrolleyHelper::pathIndex(0, 2), 0);
    EXPECT_EQ(TrolleyHelper::pathIndex(0, 1), 1);
    EXPECT_EQ(TrolleyHelper::pathIndex(1, 2), -1);

    // A trolley from the second spawn reaches (0, 1), and no further: (0, 0) has a lower index.
    EXPECT_EQ(TrolleyHelper::getNextCellInPath(0, 2, cellsOf(g)), (std::optional<Cell>{{0, 1}}));
    EXPECT_EQ(TrolleyHelper::getNextCellInPath(0, 1, cellsOf(g)), std::nullopt);
    // From the first spawn, down comes before right.
    EXPECT_EQ(TrolleyHelper::getNextCellInPath(0, 0, cellsOf(g)), (std::optional<Cell>{{1, 0}}));
}

TEST(TrolleyHelper, NextCellMustBeFree) {
    TestBoard board("./4,14\n1/14\n./14");
    EXPECT_EQ(TrolleyHelper::getNextCellInPath(0, 0, cellsOf(board.game())), std::nullopt);
}

TEST(TrolleyHelper, PathsLastForOnePlay) {
    {
        TestBoard board("./4,14\n./14");
        ASSERT_EQ(TrolleyHelper::paths().size(), 1u);
        TrolleyHelper::initRails(nlohmann::json::object());
        EXPECT_TRUE(TrolleyHelper::paths().empty());
        EXPECT_EQ(TrolleyHelper::pathIndex(0, 0), -1);
        TrolleyHelper::initPaths(cellsOf(board.game()));
        ASSERT_EQ(TrolleyHelper::paths().size(), 1u);
    }
    // The play's end drops them with the quota.
    EXPECT_TRUE(TrolleyHelper::paths().empty());
    EXPECT_EQ(TrolleyHelper::pathIndex(0, 0), -1);
}
