#include <gtest/gtest.h>

#include "logicGame/support/BoardFixture.h"
#include "platform/core/Random.h"

// Removal of labelled pieces, protections, layer hits and blasts, each seen in the model phase of
// one resolution step: the board right after it and the delete packs it wrote.

namespace {

using Peer = GameDataTestPeer;

struct StepCase {
    const char* name;
    const char* grid;
    const char* after;
    const char* packs;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class RunRemovalTest : public ::testing::TestWithParam<StepCase> {};

// A run of three in the top row, and what its removal does to the cells under and beside it.
TEST_P(RunRemovalTest, RemovesTheRunAndHitsItsCells) {
    const StepCase& c = GetParam();
    TestBoard board(c.grid);
    Peer::collect(board.game());
    EXPECT_EQ(board.text(), canonical(c.after));
    EXPECT_EQ(packsText(board.game()), c.packs);
    EXPECT_TRUE(boardInvariants(board.game()));
}

INSTANTIATE_TEST_SUITE_P(
    GameDataRemoval, RunRemovalTest,
    ::testing::Values(
        StepCase{"Plain", "1 1 1 3\n3 4 5 6", ". . . 3\n3 4 5 6", "N: x0 x1=60 x2\n"},
        // Staples take the hit and the piece stays; a tile breaks under its piece, an iron tile
        // becomes a tile.
        StepCase{"Staples", "1 1/108 1 3\n3 4 5 6", ". 1 . 3\n3 4 5 6", "N: x0 x2\n"},
        StepCase{"Tile", "1 1/10 1 3\n3 4 5 6", ". . . 3\n3 4 5 6", "N: x0 x1=60 x2\n"},
        StepCase{"IronTile", "1 1/11 1 3\n3 4 5 6", ". ./10 . 3\n3 4 5 6", "N: x0 x1=60 x2\n"},
        // A chest takes the hit with one of its lives, a gem turns plain: neither writes a record.
        StepCase{"Chest", "1 61 1 3\n3 4 5 6", ". 61 . 3\n3 4 5 6", "N: x0 x2\n"},
        StepCase{"Gem", "1 81 1 3\n3 4 5 6", ". 1 . 3\n3 4 5 6", "N: x0 x2\n"},
        // Beside a removal: ice breaks and its piece stays; a sandstone goes at once, between the
        // records of its neighbours.
        StepCase{"IceBeside", "1 1 1 3\n3 4/109 5 6", ". . . 3\n3 4 5 6", "N: x0 x1=60 x2\n"},
        StepCase{"SandstoneBeside", "1 1 1 3\n3 202 5 6", ". . . 3\n3 . 5 6", "N: x0 x5 x1=60 x2\n"},
        // Earth freed by a removal leaves an empty cell and an empty record, so the fall fills it;
        // gold only turns to earth.
        StepCase{"EarthBeside", "1 1 1 3\n3 _/100 5 6", ". . . 3\n3 . 5 6", "N: x0 e x1=60 x2\n"},
        StepCase{"GoldBeside", "1 1 1 3\n3 _/101 5 6", ". . . 3\n3 _/100 5 6", "N: x0 x1=60 x2\n"},
        // A column breaks from the top: the part below the broken top or cracked middle cracks,
        // and nothing deeper.
        StepCase{"ColumnTop", "1 1 1\n_/103 4 5\n_/104 5 6\n_/106 6 4", ". . .\n. 4 5\n_/105 5 6\n_/106 6 4",
                 "N: e x0 x1=60 x2\n"},
        StepCase{"CrackedMiddle", "1 1 1\n_/105 4 5\n_/106 5 6", ". . .\n. 4 5\n_/107 5 6",
                 "N: e x0 x1=60 x2\n"},
        // Only the hit cell's own layer breaks a layer: a dynamite beside a run stays.
        StepCase{"DynamiteBeside", "1 1 1 3\n3 41 5 6", ". . . 3\n3 41 5 6", "N: x0 x1=60 x2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameDataRemoval, AChestGoesOnItsThirdHit) {
    TestBoard board("61 3\n4 5");
    GameData& g = board.game();
    EventLog log(g);
    const int id = g.getCell(0, 0)->speckId;
    for (int hit = 0; hit < 3; ++hit) {
        CellData::reset();
        Peer::info(g, 0, 0).label = CellInfo::DEL_NORMAL;
        Peer::collect(g);
    }
    EXPECT_EQ(board.text(), canonical(". 3\n4 5"));
    EXPECT_EQ(packsText(g), "N: x0=20\n");
    const std::string life = "speck " + std::to_string(id) + " life";
    EXPECT_EQ(log.lines(), (std::vector<std::string>{life, life}));
}

TEST(GameDataRemoval, AGemAtTheCrossingOfTwoRunsIsRemovedAndScoresNothing) {
    TestBoard board("1 3 4\n1 4 5\n81 1 1\n3 5 6");
    platform::Random::Scope scope(std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.0}));
    Peer::collect(board.game());
    // The bomb goes to the top of the gem's column; the gem is removed like a plain piece. The row
    // keeps its bonus, since the bomb used up only the column's run.
    EXPECT_EQ(board.text(), canonical("31 3 4\n. 4 5\n. . .\n3 5 6"));
    EXPECT_EQ(packsText(board.game()), "N: c0>31=120 x3 x6 x7=90 x8\n");
}

namespace {

nlohmann::json boxDrop(int id) {
    return {
        {"box_conf", {{"dencity", 0}, {"max", 0}, {"count", 0}, {"drop", {{{"id", id}, {"perc", 100}}}}}}};
}

}  // namespace

// A hit box turns into its drop and its cell is out of play until the cascade ends: a blast of the
// next step passes it by, and only the end of the cascade releases it.
TEST(GameDataRemoval, AHitBoxTurnsIntoItsDropAndIsBlockedUntilTheCascadeEnds) {
    const char* grid = "1 1 91 3\n3 4 5 6\n4 5 6 1\n5 6 12 2";
    struct Case {
        int drop;
        const char* after;
    };
    for (const Case& c : {Case{1021, ". . 21 3\n3 4 5 6\n4 5 6 1\n5 6 12 2"},
                          Case{109, ". . ./109 3\n3 4 5 6\n4 5 6 1\n5 6 12 2"}}) {
        SCOPED_TRACE(c.drop);
        TestBoard board(grid, 6, boxDrop(c.drop));
        GameData& g = board.game();
        Peer::collect(g);
        EXPECT_EQ(board.text(), canonical(c.after));
        EXPECT_EQ(packsText(g), "N: x0 x1=60\n");
        EXPECT_TRUE(boardInvariants(g));

        // A column blast through the box's cell: the strip there neither goes nor goes off, and
        // the ice does not break.
        CellData::reset();
        Peer::putCommunicationBombs(g, 3, 2, 12);
        Peer::collect(g);
        EXPECT_EQ(g.mapCode(0, 2), c.drop == 109 ? -1 : 21);
        EXPECT_EQ(g.getCell(0, 2)->hasProperty(StaticData::CELL_ICE), c.drop == 109);
        EXPECT_EQ(g.mapCode(0, 3), 3);

        CellData::reset();
        Peer::collect(g);
        EXPECT_TRUE(g.cellInfo(0, 2).blocked);
        Peer::finishCollectioning(g);  // nothing left to remove: the cascade ends
        EXPECT_FALSE(g.cellInfo(0, 2).blocked);
    }
}

// Ice from a box holds a piece like any iced cell: the fall brings one in, and once the ice has
// broken that piece is a plain piece of the board, which a reshuffle recolours like the others.
TEST(GameDataRemoval, ACellIcedByABoxKeepsThePieceThatFallsIntoIt) {
    TestBoard board("2 3 4\n5 6 2\n91 1 1", 6, boxDrop(109));
    GameData& g = board.game();
    g.deleteGroupsCollection();
    EXPECT_EQ(board.text(), canonical(". . .\n2 3 4\n5/109 6 2"));

    CellData::reset();
    ASSERT_TRUE(g.getCell(2, 0)->explodeCell());
    g.remix();
    EXPECT_GT(g.mapCode(2, 0), 0);
    EXPECT_TRUE(boardInvariants(g));
}

TEST(GameDataRemoval, ABoxDropOfAKindWithoutColourTakesTheGeneratorsColour) {
    TestBoard board("1 1 91 3\n3 4 5 6", 6, boxDrop(1020));
    GameData& g = board.game();
    Peer::collect(g);
    const int code = g.mapCode(0, 2);
    EXPECT_EQ(SpeckCodes::kind(code), StaticData::SPEAK_KIND_STRIP_H);
    EXPECT_GE(SpeckCodes::color(code), 1);
    EXPECT_LE(SpeckCodes::color(code), 6);
    EXPECT_TRUE(boardInvariants(g));
}

// What a blast does to the cells it reaches, from a special piece set off on a cell.
namespace {

struct BlastCase {
    const char* name;
    const char* grid;
    int i, j;
    int colour;  // the blast colour given with it, or -1
    const char* after;
};

void PrintTo(const BlastCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class BlastTest : public ::testing::TestWithParam<BlastCase> {};

TEST_P(BlastTest, ClearsItsPattern) {
    const BlastCase& c = GetParam();
    TestBoard board(c.grid);
    GameData& g = board.game();
    Peer::putCommunicationBombs(g, c.i, c.j, g.mapCode(c.i, c.j), c.colour);
    Peer::collect(g);
    EXPECT_EQ(board.text(), canonical(c.after));
    EXPECT_TRUE(boardInvariants(g));
}

INSTANTIATE_TEST_SUITE_P(
    GameDataRemoval, BlastTest,
    ::testing::Values(
        BlastCase{"StripHInTheFirstColumn", "1 2 3 4 5\n2 3 4 5 6\n21 4 5 6 1\n4 5 6 1 2\n5 6 1 2 3", 2, 0,
                  -1, "1 2 3 4 5\n2 3 4 5 6\n. . . . .\n4 5 6 1 2\n5 6 1 2 3"},
        BlastCase{"StripVInTheBottomRow", "1 2 3 4 5\n2 3 4 5 6\n3 4 5 6 1\n4 5 6 1 2\n5 6 11 2 3", 4, 2, -1,
                  "1 2 . 4 5\n2 3 . 5 6\n3 4 . 6 1\n4 5 . 1 2\n5 6 . 2 3"},
        BlastCase{"StripHVInACorner", "101 2 3 4 5\n2 3 4 5 6\n3 4 5 6 1\n4 5 6 1 2\n5 6 1 2 3", 0, 0, -1,
                  ". . . . .\n. 3 4 5 6\n. 4 5 6 1\n. 5 6 1 2\n. 6 1 2 3"},
        BlastCase{"MegaBombInACorner", "1 2 3 4 5\n2 3 4 5 6\n3 4 5 6 1\n4 5 6 1 2\n5 6 1 2 111", 4, 4, -1,
                  "1 2 3 4 5\n2 3 4 5 6\n3 4 . . .\n4 5 . . .\n5 6 . . ."},
        BlastCase{"Mega3InACorner", "121 2 3 4 5\n2 3 4 5 6\n3 4 5 6 1\n4 5 6 1 2\n5 6 1 2 3", 0, 0, -1,
                  ". . . . .\n. . . . .\n. . 5 6 1\n. . 6 1 2\n. . 1 2 3"},
        BlastCase{"Mega3OnAnEdge", "1 2 121 4 5\n2 3 4 5 6\n3 4 5 6 1\n4 5 6 1 2\n5 6 1 2 3", 0, 2, -1,
                  ". . . . .\n. . . . .\n3 . . . 1\n4 . . . 2\n5 . . . 3"},
        // A bomb in a corner blasts its three neighbours and stays as a dynamite of its colour.
        BlastCase{"BombInACorner", "31 2 3 4 5\n2 3 4 5 6\n3 4 5 6 1\n4 5 6 1 2\n5 6 1 2 3", 0, 0, -1,
                  "41 . 3 4 5\n. . 4 5 6\n3 4 5 6 1\n4 5 6 1 2\n5 6 1 2 3"},
        // Ice reached by a blast breaks and its piece goes in the same hit; a colour blast takes
        // the piece and leaves the ice.
        BlastCase{"IceInABlast", "21 2 3/109 4\n2 3 4 5", 0, 0, -1, ". . . .\n2 3 4 5"},
        BlastCase{"IceInAColourBlast", "50 2 3/109 4\n3 4 5 6", 0, 0, 3, ". 2 ./109 4\n. 4 5 6"},
        // Neither a sandstone nor a dynamite is taken by a blast.
        BlastCase{"SandstoneInABlast", "21 . 202 . 3\n2 3 4 5 6", 0, 0, -1, ". . 202 . .\n2 3 4 5 6"},
        BlastCase{"DynamiteInABlast", "21 2 41 4\n2 3 4 5", 0, 0, -1, ". . 41 .\n2 3 4 5"},
        // Blasts break ground layers and free the cell.
        BlastCase{"EarthInABlast", "21 _/100 _/101 2\n2 3 4 5", 0, 0, -1, ". . _/100 .\n2 3 4 5"}),
    [](const auto& info) { return std::string(info.param.name); });

// The three rows and three columns of a mega3 cross where they meet diagonally to it; each cell
// there takes one hit all the same: a gem turns plain and stays, a chest loses one life.
TEST(GameDataRemoval, AMega3HitsEachCellOfItsCrossOnce) {
    TestBoard board("64 2 3\n4 121 5\n82 1 65");
    GameData& g = board.game();
    Peer::putCommunicationBombs(g, 1, 1, 121);
    Peer::collect(g);
    EXPECT_EQ(board.text(), canonical("64 . .\n. . .\n2 . 65"));
    EXPECT_EQ(g.speck(g.getCell(0, 0)->speckId)->lives, 2);
    EXPECT_EQ(g.speck(g.getCell(2, 2)->speckId)->lives, 2);
    EXPECT_TRUE(boardInvariants(g));
}

TEST(GameDataRemoval, GoldHitTwiceInOneWaveBreaksOnce) {
    TestBoard board(R"(
        1 2 3 4 5
        2 3 4 33 6
        23 4 _/101 6 1
        4 5 6 1 2
        5 6 12 2 3
    )");
    GameData& g = board.game();
    // The bomb's square and the row blast both reach the gold.
    Peer::putCommunicationBombs(g, 1, 3, 33);
    Peer::putCommunicationBombs(g, 2, 0, 23);
    Peer::collect(g);
    EXPECT_EQ(g.getCell(2, 2)->propertiesSets(), (std::vector<int>{2, 100}));
    EXPECT_EQ(g.mapCode(2, 2), 0);
    // A later wave breaks the earth, and the freed cell waits for a piece.
    CellData::reset();
    Peer::putCommunicationBombs(g, 4, 2, 12);
    Peer::collect(g);
    EXPECT_EQ(g.getCell(2, 2)->propertiesSets(), (std::vector<int>{2}));
    EXPECT_EQ(g.mapCode(2, 2), -1);
    EXPECT_TRUE(boardInvariants(g));
}

// Oil over staples keeps its cell shut; once the oil breaks, the staples take the next piece that
// falls in and hold it, and a reshuffle recolours that piece like any other.
TEST(GameDataRemoval, OilBrokenOverStaplesOpensTheCellToAPieceThatTheStaplesHold) {
    TestBoard board(R"(
        1 2 3
        _/108,110 4 5
        12 6 1
    )");
    GameData& g = board.game();
    Peer::putCommunicationBombs(g, 2, 0, 12);
    Peer::collect(g);
    EXPECT_FALSE(g.getCell(1, 0)->hasProperty(StaticData::CELL_OIL));
    EXPECT_TRUE(g.getCell(1, 0)->isStaples());
    EXPECT_EQ(g.mapCode(1, 0), -1);
    Peer::fullDown(g);
    ASSERT_GT(g.mapCode(1, 0), 0);
    EXPECT_TRUE(g.getCell(1, 0)->stopperWithSpeck());
    g.remix();
    EXPECT_GT(g.mapCode(1, 0), 0);
    EXPECT_TRUE(boardInvariants(g));
}

TEST(GameDataRemoval, ADynamiteGoesOnlyByForceAndThenBlastsAround) {
    TestBoard board("1 2 3\n4 41 5\n6 1 2");
    GameData& g = board.game();
    // Labelled like a booster's target, it stays.
    Peer::info(g, 1, 1).label = CellInfo::DEL_NORMAL;
    Peer::collect(g);
    EXPECT_EQ(board.text(), canonical("1 2 3\n4 41 5\n6 1 2"));
    EXPECT_EQ(packsText(g), "N:\n");

    Peer::deleteCell(g, 1, 1, true);
    EXPECT_EQ(board.text(), canonical(". . .\n. . .\n. . ."));
    EXPECT_TRUE(Peer::waitBombBlows(g));
}

TEST(GameDataRemoval, ABombThatGoesOffQueuesItsDynamite) {
    TestBoard board("1 2 3\n4 33 5\n6 1 2");
    GameData& g = board.game();
    const int id = g.getCell(1, 1)->speckId;
    Peer::putCommunicationBombs(g, 1, 1, 33);
    Peer::collect(g);
    EXPECT_EQ(board.text(), canonical(". . .\n. 43 .\n. . ."));
    ASSERT_EQ(Peer::newSlowpokes(g).size(), 1u);
    const SlowpokeBomb& d = Peer::newSlowpokes(g)[0];
    EXPECT_EQ(d.speckId, id);
    EXPECT_EQ(d.type, 43);
    EXPECT_EQ(d.colorExplosion, 3);
    EXPECT_EQ(d.kind(), StaticData::SPEAK_KIND_DYNAMITE);
    // The conversion scores as the bomb's combination; the blast's victims carry its origin.
    const auto packs = g.delPacks().getPacks();
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0].packSpecks[0].type, 43);
    EXPECT_EQ(packs[0].packSpecks[0].score, 120);
    EXPECT_EQ(packs[0].packSpecks[1].idBomb, 4);
    EXPECT_EQ(packs[0].packSpecks[1].kindBomb, StaticData::SPEAK_KIND_BOMB);
}

// Records follow the blasts depth-first: a special piece among a blast's targets goes off, with all
// it reaches, before the blast goes on.
TEST(GameDataRemoval, RecordsFollowChainReactionsDepthFirst) {
    TestBoard board("21 2 12 4\n2 3 4 5\n3 4 5 6");
    GameData& g = board.game();
    Peer::putCommunicationBombs(g, 0, 0, 21);
    Peer::collect(g);
    EXPECT_EQ(packsText(g), "N: x0=120 x1=20 x2=120 x6=20 x10=20 x3=20\n");
}

// A prism's colour: the one its swap gave it, else the leftmost coloured piece of the lowest row
// that holds one, not the top row.
TEST(GameDataRemoval, APrismReachedByABlastTakesTheLowestRowsLeftmostColour) {
    TestBoard board(R"(
        21 2 50 3
        2 6 4 1
        3 5 1 4
        . 6 2 5
    )");
    GameData& g = board.game();
    Peer::putCommunicationBombs(g, 0, 0, 21);
    Peer::collect(g);
    EXPECT_EQ(board.text(), canonical(". . . .\n2 . 4 1\n3 5 1 4\n. . 2 5"));
    // The prism pack holds the colour's removals; the rest of the row blast follows it.
    EXPECT_EQ(packsText(g), "N: x0=120 x1=20 x2=420\nP: x5=20 x13=20\nN: x3=20\n");
}

TEST(GameDataRemoval, APrismOnABoardWithoutColouredPiecesDoesNothing) {
    TestBoard board("50 201\n. 202");
    GameData& g = board.game();
    Peer::putCommunicationBombs(g, 0, 0, 50);
    Peer::collect(g);
    EXPECT_EQ(board.text(), canonical(". 201\n. 202"));
    EXPECT_EQ(packsText(g), "N: x0=420\n");
}

namespace {

struct PrismSwapCase {
    const char* name;
    const char* grid;
    std::vector<double> draws;
    const char* after;
    const char* packs;
    const char* sounds;  // the prism sound cues, in order
};

void PrintTo(const PrismSwapCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class PrismSwapTest : public ::testing::TestWithParam<PrismSwapCase> {};

// A prism swapped (cell 0 onto cell 1) with a plain piece, a strip, a bomb or a prism, through the
// swap and the step that follows it. Each colour or whole-board blast cues its sound when it is
// done.
TEST_P(PrismSwapTest, MakesItsPacks) {
    const PrismSwapCase& c = GetParam();
    TestBoard board(c.grid);
    GameData& g = board.game();
    auto random = std::make_shared<platform::ScriptedRandom>(c.draws);
    platform::Random::Scope scope(random);
    std::string sounds;
    const platform::Subscription cues = g.fieldEvents().add(
        FieldEvent::EVENT_PRISMA_ACTIVATE,
        [&](const FieldEvent& e) { sounds += (sounds.empty() ? "" : " ") + std::string(e.data().type); });
    ASSERT_TRUE(g.changePlace(0, 1));
    const std::vector<int> swapped{0, 1};
    Peer::collect(g, swapped);
    EXPECT_EQ(board.text(), canonical(c.after));
    EXPECT_EQ(packsText(g), c.packs);
    EXPECT_EQ(sounds, c.sounds);
    EXPECT_EQ(random->draws(), c.draws.size());
    EXPECT_TRUE(boardInvariants(g));
}

INSTANTIATE_TEST_SUITE_P(
    GameDataRemoval, PrismSwapTest,
    ::testing::Values(
        // The plain piece gives its colour and is kept out of runs; the prism pack holds every
        // piece of the colour, the partner included, and the normal pack behind it stays empty.
        PrismSwapCase{"PlainOntoPrism",
                      "1 50 2 3\n2 3 1 4\n3 1 4 2",
                      {},
                      ". . 2 3\n2 3 . 4\n3 . 4 2",
                      "N: x0=420\nP: x1=20 x6=20 x9=20\nN:\n",
                      "normal"},
        // The plain pieces of the strip's colour turn into strips (drawn: horizontal, vertical,
        // horizontal) in the prism pack; they go off in the normal pack, and their blasts reach the
        // partner strip, which the colour blast had left.
        PrismSwapCase{"PrismSplit",
                      "50 21 2 3\n2 3 1 4\n1 4 5 1",
                      {0.0, 0.7, 0.0},
                      ". . . .\n. . . .\n. . . .",
                      "N: x1=540\nP: c6>21=180 c8>11=240 c11>21=300\n"
                      "N: x6=360 x5=20 x4=20 x7=20 x8=420 x0=120 x2=20 x3=20 x11=480 x10=20 x9=20\n",
                      "line"},
        // Converted bombs go off and stay as dynamites; other pieces of the colour stay.
        PrismSwapCase{"PrismBomb",
                      "50 31 2 3 4\n2 3 4 5 6\n3 4 5 1 2\n4 5 6 21 3",
                      {},
                      "31 . 2 3 4\n2 3 . . .\n3 4 . 41 .\n. . . . .",
                      "N: x1=540\nP: c13>31=180\n"
                      "N: c13>41=240 x19=20 x14=20 x9=20 x18=120 x17=20 x16=20 x15=20 x8=20 x12=20 x7=20\n",
                      "bomb"},
        // Both prisms go: the second from its whole-board blast, the first when the blast reaches
        // it, with the colour of the lowest row's leftmost piece.
        PrismSwapCase{
            "PrismPrism",
            "50 50 2 3\n2 3 1 4\n1 4 5 1",
            {},
            ". . . .\n. . . .\n. . . .",
            "N: x1=840 x0=420\nP: x6=20 x8=20 x11=20\nN: x4=20 x5=20 x9=20 x2=20 x10=20 x3=20 x7=20\n",
            "normal all"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameDataRemoval, AConversionPutsNoPieceWhereNoneCanStand) {
    TestBoard board("_/100 #\n. 1");
    GameData& g = board.game();
    Peer::conversionDeleteCell(g, 0, 0, 21);  // earth holds no piece
    Peer::conversionDeleteCell(g, 0, 1, 21);  // a hole
    Peer::conversionDeleteCell(g, 1, 0, 21);  // an empty cell waiting for the fall
    EXPECT_EQ(board.text(), canonical("_/100 #\n. 1"));
    EXPECT_EQ(packsText(g), "");
    EXPECT_TRUE(boardInvariants(g));
}
