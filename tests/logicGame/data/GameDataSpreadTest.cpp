#include <gtest/gtest.h>

#include <algorithm>

#include "logicGame/data/businessLogic/GenerateLevels.h"
#include "logicGame/support/BoardFixture.h"
#include "platform/core/Random.h"

// Layers that spread at the end of a turn: ice, oil and the generator machines.

namespace {

using Peer = GameDataTestPeer;

int countLayer(const GameData& g, int code) {
    int n = 0;
    for (int i = 0; i < g.rows(); ++i)
        for (int j = 0; j < g.cols(); ++j) n += g.getCell(i, j)->hasProperty(code);
    return n;
}

}  // namespace

// Ice spreads every second turn. Its first spread can only go below: above is a rail, left a
// portal, right earth.
TEST(GameDataSpread, OneIceCellSpreadsEverySecondTurnOntoAPieceOfAPlainCell) {
    TestBoard board(R"(
        1 2/14 3 4
        5/12 6/109 _/100 1
        2 3 4 5
        6 1 2 3
    )");
    GameData& g = board.game();
    std::vector<int> counts;
    for (int turn = 1; turn <= 6; ++turn) {
        Peer::generateElements(g);
        counts.push_back(countLayer(g, StaticData::CELL_ICE));
        if (turn == 2) {
            EXPECT_TRUE(g.getCell(2, 1)->hasProperty(StaticData::CELL_ICE));
        }
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 2, 3, 3, 4}));
    EXPECT_FALSE(g.getCell(0, 1)->hasProperty(StaticData::CELL_ICE));
    EXPECT_FALSE(g.getCell(1, 0)->hasProperty(StaticData::CELL_ICE));
    EXPECT_TRUE(boardInvariants(g));
}

// On a due turn the first ice cell in reading order that finds a place spreads, and no other.
TEST(GameDataSpread, OnlyTheFirstIceCellThatFindsAPlaceSpreads) {
    TestBoard board(R"(
        3/109 # 4/109 5
        # 6 1 2
        2/109 3 4 6
    )");
    GameData& g = board.game();
    Peer::generateElements(g);
    EXPECT_EQ(countLayer(g, StaticData::CELL_ICE), 3);
    Peer::generateElements(g);
    EXPECT_EQ(countLayer(g, StaticData::CELL_ICE), 4);
    EXPECT_TRUE(g.getCell(0, 3)->hasProperty(StaticData::CELL_ICE) ||
                g.getCell(1, 2)->hasProperty(StaticData::CELL_ICE));
    EXPECT_FALSE(g.getCell(2, 1)->hasProperty(StaticData::CELL_ICE));
}

// Oil swallows the piece it covers, without a record, and the cell waits for no piece; it passes
// a chest over, whichever neighbour comes first.
TEST(GameDataSpread, OilSwallowsAPieceButNeverCoversAChest) {
    for (const double first : {0.0, 0.3, 0.6, 0.9}) {
        SCOPED_TRACE(first);
        TestBoard board("_/110 61\n1 2");
        GameData& g = board.game();
        platform::Random::Scope scope(std::make_shared<platform::ScriptedRandom>(
            std::vector<double>{first, first, first, first, first, first, first, first}));
        EventLog log(g);
        const int id = g.getCell(1, 0)->speckId;
        Peer::generateElements(g);
        Peer::generateElements(g);
        EXPECT_EQ(board.text(), canonical("_/110 61\n./110 2"));
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"speck " + std::to_string(id) + " remove"}));
        EXPECT_EQ(g.speck(id)->type, 1);
        EXPECT_FALSE(Peer::generator(g).isLiveCell(1, 0));
        EXPECT_TRUE(boardInvariants(g));
    }
}

TEST(GameDataSpread, OilBesideOnlyChestsWaitsAndTriesAgain) {
    TestBoard board("_/110 61\n62 #");
    GameData& g = board.game();
    for (int turn = 0; turn < 3; ++turn) Peer::generateElements(g);
    EXPECT_EQ(board.text(), canonical("_/110 61\n62 #"));
    // The counter went on rising: the oil stays due.
    EXPECT_EQ(CellData::generateCounter(StaticData::CELL_OIL), 3);
}

// Every due machine spreads; a cell of the layer a machine spread that turn does not.
TEST(GameDataSpread, EveryDueMachineSpreadsAndTheLayersOwnCellsWait) {
    TestBoard board(R"(
        _/112 1 # 2 _/112
        # # # # #
        3 _/110 4 # 5
    )");
    GameData& g = board.game();
    Peer::generateElements(g);
    Peer::generateElements(g);
    EXPECT_EQ(board.text(), canonical("_/112 ./110 # ./110 _/112\n# # # # #\n3 _/110 4 # 5"));
}

// A tile generator with no place beside it puts its tile next to an existing tile, anywhere; it is
// due every fourth turn.
TEST(GameDataSpread, ATileGeneratorWithoutAPlaceBesideItGoesNextToATile) {
    const char* grid = R"(
        _/113 # # #
        # # # 1
        # # # 2/10
    )";
    TestBoard board(grid);
    GameData& g = board.game();
    for (int turn = 0; turn < 3; ++turn) Peer::generateElements(g);
    EXPECT_EQ(board.text(), canonical(grid));
    Peer::generateElements(g);
    EXPECT_EQ(board.text(), canonical("_/113 # # #\n# # # 1/10\n# # # 2/10"));
    EXPECT_EQ(CellData::generateCounter(StaticData::CELL_TILE), 0);
}

// A box that turned into ice during the turn stays out of play until the turn's end: that end
// releases it, but its ice does not spread then.
TEST(GameDataSpread, IceMadeFromABoxDoesNotSpreadAtTheEndOfItsTurn) {
    const nlohmann::json boxToIce = {
        {"box_conf", {{"dencity", 0}, {"max", 0}, {"count", 0}, {"drop", {{{"id", 109}, {"perc", 100}}}}}}};
    TestBoard board("1 1 91 3\n3 4 5 6\n4 5 6 1", 6, boxToIce);
    GameData& g = board.game();
    Peer::generateElements(g);  // an earlier turn: ice is due from now on
    Peer::collect(g);
    CellData::reset();
    g.deleteGroupsCollection();  // nothing more to remove: the turn ends
    EXPECT_EQ(countLayer(g, StaticData::CELL_ICE), 1);
    EXPECT_FALSE(g.cellInfo(0, 2).blocked);
}
