#include "logicGame/data/businessLogic/GenerateLevels.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "logicGame/StaticData.h"
#include "logicGame/data/helpers/BarrelHelper.h"
#include "logicGame/data/helpers/BoxHelper.h"
#include "logicGame/data/helpers/ChestHelper.h"
#include "logicGame/data/helpers/GemHelper.h"
#include "logicGame/data/helpers/MovesCounterHelper.h"
#include "logicGame/data/helpers/SandstoneHelper.h"
#include "logicGame/data/helpers/SpawnQuotas.h"
#include "logicGame/data/helpers/TrolleyHelper.h"
#include "logicGame/fakes/FakeSecondaryTaskPanel.h"
#include "logicGame/fakes/FakeTutorial.h"
#include "logicGame/fakes/TestLevels.h"
#include "platform/core/Random.h"

using nlohmann::json;
using Grid = std::vector<std::vector<int>>;

namespace {

const json ALWAYS = {{"dencity", 0}, {"max", 99}, {"count", 99}};

Grid filled(int rows, int cols, int value) {
    return Grid(rows, std::vector<int>(cols, value));
}

// The code grid row by row, codes separated by blanks.
std::vector<std::string> rowsOf(const GenerateLevels& g) {
    std::vector<std::string> out;
    for (int i = 0; i < g.widthMap(); ++i) {
        std::string row;
        for (int j = 0; j < g.heightMap(); ++j) row += (j ? " " : "") + std::to_string(g.getSpeck(i, j));
        out.push_back(row);
    }
    return out;
}

struct GeneratorFixture : testing::Test {
    void SetUp() override { SpawnQuotas::destroyAll(); }
    void TearDown() override {
        SpawnQuotas::destroyAll();
        LevelInfoData::resetInstance();
    }
    void script(std::vector<double> values) {
        scope.reset();
        random = std::make_shared<platform::ScriptedRandom>(std::move(values));
        scope = std::make_unique<platform::Random::Scope>(random);
    }
    MovesCounterHelper moves;
    std::shared_ptr<platform::ScriptedRandom> random;
    std::unique_ptr<platform::Random::Scope> scope;
};

}  // namespace

TEST_F(GeneratorFixture, EqualPoolFillsFromTheBottomRightWithTheLeastGeneratedColour) {
    script(std::vector<double>(16, 0.3));  // 4 weights and 3 rows x 4 offsets, all alike
    GenerateLevels g(4, {2, 2, 2}, filled(3, 3, 1));
    g.generateMap(filled(3, 3, 0));
    EXPECT_EQ(rowsOf(g), (std::vector<std::string>{"1 4 3",  //
                                                   "2 1 4",  //
                                                   "3 2 1"}));
    EXPECT_EQ(random->draws(), 16u);
    EXPECT_FALSE(random->exhausted());
    for (int colour = 1; colour <= 4; ++colour) {
        EXPECT_EQ(g.group(colour)->defaultValue, 2);
        EXPECT_EQ(g.rowOffset(0, colour), 2);
    }
    EXPECT_EQ(g.group(1)->count, 3);
    EXPECT_EQ(g.group(4)->count, 2);
}

TEST_F(GeneratorFixture, WeightsAndRowOffsetsComeFromThePoolInOrder) {
    // Weights for colours 1..3, then offsets row by row: row 0 favours colour 3, row 1 colour 2.
    script({0.0, 0.0, 0.0, /*row 0*/ 0.9, 0.9, 0.0, /*row 1*/ 0.9, 0.0, 0.9});
    GenerateLevels g(3, {0, 9}, filled(2, 1, 1));
    g.generateMap(filled(2, 1, 0));
    EXPECT_EQ(rowsOf(g), (std::vector<std::string>{"3", "2"}));
    EXPECT_EQ(g.rowOffset(0, 1), 9);
    EXPECT_EQ(g.rowOffset(1, 2), 0);
}

TEST_F(GeneratorFixture, NoLineOfThreeWhileAColourIsFree) {
    // Colour 2 weighs 0, the others 5: colour 2 is chosen at (2, 2) unless it completes a line,
    // and then colour 1, the lowest of the tied others.
    struct Case {
        const char* shape;
        std::vector<std::array<int, 3>> neighbours;  // i, j, code
        int colour;
    };
    const Case cases[] = {
        {"two left", {{2, 0, 2}, {2, 1, 2}}, 1},
        {"two right", {{2, 3, 2}, {2, 4, 2}}, 1},
        {"two above", {{0, 2, 2}, {1, 2, 2}}, 1},
        {"two below", {{3, 2, 2}, {4, 2, 2}}, 1},
        {"one on each side", {{2, 1, 2}, {2, 3, 2}}, 1},
        {"one above, one below", {{1, 2, 2}, {3, 2, 2}}, 1},
        {"special pieces count with their colour", {{2, 0, 22}, {2, 1, 62}}, 1},
        {"barrel and gem above", {{0, 2, 72}, {1, 2, 82}}, 1},
        {"box and bomb below", {{3, 2, 92}, {4, 2, 32}}, 1},
        {"colour 1 is taken too", {{2, 0, 2}, {2, 1, 2}, {0, 2, 1}, {1, 2, 1}}, 3},
        {"one left", {{2, 1, 2}}, 2},
        {"broken by another colour", {{2, 0, 2}, {2, 1, 3}, {2, 3, 2}}, 2},
        {"corner", {{2, 1, 2}, {1, 2, 2}}, 2},
        {"diagonal", {{1, 1, 2}, {3, 3, 2}}, 2},
        {"three away", {{2, 4, 2}, {2, 3, 4}, {0, 2, 2}}, 2},
        {"prisms, trolleys and sandstone match nothing",
         {{2, 0, 50}, {2, 1, 50}, {0, 2, 201}, {1, 2, 202}},
         2},
    };
    for (const Case& c : cases) {
        script(std::vector<double>{0.9, 0.0, 0.9, 0.9});  // weights 5, 0, 5, 5; offsets 0
        GenerateLevels g(4, {0, 5}, filled(5, 5, 1));
        g.generateMap(filled(5, 5, -1));
        for (const auto& [i, j, code] : c.neighbours) g.setSpeck(i, j, code);
        EXPECT_EQ(g.idColorMinGenerateValue(2, 2), c.colour) << c.shape;
        EXPECT_EQ(random->draws(), 4u + 20u) << c.shape;  // the choice itself drew nothing
    }
}

TEST_F(GeneratorFixture, EveryColourExcludedGivesARandomOne) {
    script({0, 0, 0, 0, 0, 0, 0, 0});
    GenerateLevels g(2, {1}, filled(3, 3, 1));
    g.generateMap(filled(3, 3, -1));
    for (const auto& [i, j, code] : {std::array{2, 0, 1}, {2, 1, 1}, {0, 2, 2}, {1, 2, 2}})
        g.setSpeck(i, j, code);
    script({0.7, 0.2, 0.2});
    EXPECT_EQ(g.idColorMinGenerateValue(2, 2), 2);
    EXPECT_EQ(g.idColorMinGenerateValue(2, 2), 1);
    // Written, it completes the line: the next resolution step finds it as a run.
    EXPECT_EQ(g.generateCell(2, 2), 1);
    EXPECT_EQ(random->draws(), 3u);
}

TEST_F(GeneratorFixture, FixedStartCodes) {
    // A 3-colour level. Fixed pieces go first (bottom-up, right to left), then the random ones.
    script(std::vector<double>(12, 0.0));
    GenerateLevels g(3, {1}, filled(3, 3, 1));
    const Grid fixed = {{5, 202, -1},  // colour 5 lies beyond the level's colours
                        {0, 50, 0},
                        {0, 60, 30}};  // a chest and a bomb without colour
    g.generateMap(fixed);
    EXPECT_EQ(rowsOf(g), (std::vector<std::string>{"5 202 -1",  //
                                                   "2 50 1",    //
                                                   "3 62 31"}));
    EXPECT_EQ(g.group(1)->count, 2);
    EXPECT_EQ(g.group(2)->count, 2);
    EXPECT_EQ(g.group(3)->count, 1);
    EXPECT_EQ(g.group(10)->count, 1);  // the prism
    EXPECT_EQ(g.group(0)->count, 1);   // the sandstone
    ASSERT_NE(g.group(5), nullptr);    // counted in a group of its own
    EXPECT_EQ(g.group(5)->count, 1);
    EXPECT_EQ(random->draws(), 12u);
}

TEST_F(GeneratorFixture, DeadCellsGetNoPiece) {
    script({});
    const Grid live = {{1, 0}, {0, 1}};
    GenerateLevels g(2, {0}, live);
    g.generateMap(Grid{{0, 0}, {31, 0}});  // a fixed bomb on a dead cell too
    EXPECT_EQ(rowsOf(g), (std::vector<std::string>{"2 0", "0 1"}));
    g.setSpeck(1, 0, -1);
    EXPECT_EQ(g.generateCell(1, 0), -1);
    EXPECT_EQ(g.generateTrolly(1, 0), -1);
    EXPECT_EQ(g.generateColorSimpleCell(1, 0), -1);
    std::vector<LevelInfoData::DownSpeck> drops{{1, 0, 5}};
    EXPECT_FALSE(g.generateStaticCell(1, 0, drops).has_value());
    EXPECT_EQ(drops.size(), 1u);
    EXPECT_EQ(g.getSpeck(1, 0), -1);
    // Freed by a broken stopper, the cell takes pieces again.
    g.setCellStop(1, 0, false);
    EXPECT_GT(g.generateCell(1, 0), 0);
}

TEST_F(GeneratorFixture, AnEmptySeedPoolWeighsNothing) {
    script({});
    GenerateLevels g(2, {}, filled(2, 2, 1));
    g.generateMap(filled(2, 2, 0));
    EXPECT_EQ(rowsOf(g), (std::vector<std::string>{"2 1", "2 1"}));
    EXPECT_EQ(random->draws(), 0u);
}

TEST_F(GeneratorFixture, QuotasDecideANewPieceInTheirOrder) {
    auto level = loadTestLevel(json{{"random_chest", json::array({100})}});
    FakeSecondaryTaskPanel panel;
    panel.refresh = true;
    struct Case {
        const char* quotas;  // c chest, b barrel, g gem, s sandstone, x box
        int code;            // colour 1 is chosen
    };
    const Case cases[] = {
        {"cbgsx", 61}, {"bgsx", 71}, {"gsx", 81}, {"sx", 202}, {"x", 91}, {"", 1},
    };
    for (const Case& c : cases) {
        SpawnQuotas::destroyAll();
        const std::string q = c.quotas;
        ChestHelper::setCanAdd(q.find('c') != std::string::npos);
        if (q.find('b') != std::string::npos) BarrelHelper::init(ALWAYS);
        if (q.find('g') != std::string::npos) GemHelper::init(ALWAYS);
        if (q.find('s') != std::string::npos) SandstoneHelper::init(ALWAYS);
        if (q.find('x') != std::string::npos) BoxHelper::init(ALWAYS);
        script({0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
        GenerateLevels g(3, {0}, filled(1, 1, 1));
        g.generateMap(filled(1, 1, -1));
        EXPECT_EQ(g.generateCell(0, 0), c.code) << c.quotas;
        EXPECT_EQ(g.getSpeck(0, 0), c.code) << c.quotas;
    }
    // The chest closed the gate: the next piece is no chest.
    SpawnQuotas::destroyAll();
    ChestHelper::setCanAdd(true);
    GenerateLevels g(3, {0}, filled(1, 2, 1));
    EXPECT_EQ(g.generateCell(0, 0), 61);
    EXPECT_EQ(g.generateCell(0, 1), 1);
    EXPECT_FALSE(ChestHelper::canAdd());
}

TEST_F(GeneratorFixture, StartBoardTakesQuotaPiecesAtMoveZero) {
    BarrelHelper::init(json{{"dencity", 0}, {"max", 5}, {"count", 2}});
    SandstoneHelper::init(json{{"dencity", 0}, {"max", 1}, {"count", 1}});
    script(std::vector<double>(3 + 2 * 3, 0.0));
    GenerateLevels g(3, {0}, filled(2, 3, 1));
    g.generateMap(filled(2, 3, 0));
    // Barrels first in the quota order, up to count, in the first cells filled; then sandstone.
    EXPECT_EQ(rowsOf(g), (std::vector<std::string>{"2 1 3", "202 72 71"}));
    EXPECT_EQ(BarrelHelper::quota().liveCount(), 2);
    EXPECT_EQ(SandstoneHelper::quota().levelCount(), 1);
    // Sandstone counts in group 0, not in the colour chosen for its cell.
    EXPECT_EQ(g.group(0)->count, 1);
    EXPECT_EQ(g.group(3)->count, 1);
}

TEST_F(GeneratorFixture, BarrelsEnterAsTheSwapsAllow) {
    BarrelHelper::init(json{{"dencity", 3}, {"max", 2}, {"count", 1}});
    GenerateLevels g(3, {0}, filled(1, 1, 1));
    std::string kinds;
    for (int swaps = 0; swaps <= 10; ++swaps) {
        moves.setMovesCount(swaps);
        const int code = g.getSpeck(0, 0) == -1 ? g.generateCell(0, 0) : g.getSpeck(0, 0);
        kinds += StaticData::isKind(code) == StaticData::SPEAK_KIND_BARREL ? 'B' : '.';
        // Plain pieces are matched away at once; barrels are blown at swaps 4 and 7.
        if (code < 70 || swaps == 4 || swaps == 7) g.setSpeck(0, 0, -1);
    }
    // In at 3 and stays through 4; the next 3 swaps after the first one entered; no third one.
    EXPECT_EQ(kinds, "...BB.BB...");
}

TEST_F(GeneratorFixture, WritesKeepTheQuotasInStepAndExchangesDoNot) {
    BarrelHelper::init(ALWAYS);
    TrolleyHelper::initRails(ALWAYS);
    GemHelper::init(ALWAYS);
    SandstoneHelper::init(ALWAYS);
    BoxHelper::init(ALWAYS);
    struct Case {
        int code;
        const QuotaCounter& quota;
    };
    const Case cases[] = {{73, BarrelHelper::quota()},
                          {201, TrolleyHelper::quota()},
                          {84, GemHelper::quota()},
                          {202, SandstoneHelper::quota()},
                          {95, BoxHelper::quota()}};
    GenerateLevels g(3, {0}, filled(1, 2, 1));
    for (const Case& c : cases) {
        g.setSpeck(0, 0, c.code);
        g.setSpeck(0, 1, 2);
        EXPECT_EQ(c.quota.liveCount(), 1) << c.code;
        g.replaceSpeck(0, 0, 0, 1);  // a swap or a fall
        g.replaceSpeck(0, 0, 0, 1);
        EXPECT_EQ(c.quota.liveCount(), 1) << c.code;
        EXPECT_EQ(c.quota.levelCount(), 1) << c.code;
        g.setSpeck(0, 0, -1);  // removed
        EXPECT_EQ(c.quota.liveCount(), 0) << c.code;
        EXPECT_EQ(c.quota.levelCount(), 1) << c.code;
    }
    // A chest written closes the gate and is counted off nowhere.
    ChestHelper::setCanAdd(true);
    g.setSpeck(0, 0, 65);
    EXPECT_FALSE(ChestHelper::canAdd());
    g.setSpeck(0, 0, 81);  // conversions of the cell's code
    g.setSpeck(0, 0, 91);
    EXPECT_EQ(GemHelper::quota().liveCount(), 0);
    EXPECT_EQ(BoxHelper::quota().liveCount(), 1);
}

TEST_F(GeneratorFixture, ScriptedDropsReshuffleAndTrolleys) {
    TrolleyHelper::initRails(json{{"dencity", 0}, {"max", 1}, {"count", 1}});
    BarrelHelper::init(ALWAYS);
    GenerateLevels g(3, {0}, filled(2, 2, 1));
    std::vector<LevelInfoData::DownSpeck> drops{{1, 1, 5}, {0, 0, 31}, {1, 1, 6}};
    EXPECT_EQ(g.generateStaticCell(1, 1, drops), 5);
    EXPECT_EQ(drops, (std::vector<LevelInfoData::DownSpeck>{{0, 0, 31}, {1, 1, 6}}));
    EXPECT_EQ(g.generateStaticCell(1, 1, drops), 6);
    EXPECT_FALSE(g.generateStaticCell(1, 1, drops).has_value());
    EXPECT_EQ(g.getSpeck(1, 1), 6);
    // A dropped colour beyond the level's is counted by the caller without harm.
    g.incSpeckNewColors(6);
    EXPECT_EQ(g.group(6)->count, 1);

    // A reshuffled piece is always plain and counted, whatever the quotas allow.
    const int before = g.group(1)->count;
    EXPECT_EQ(g.generateColorSimpleCell(0, 1), 1);
    EXPECT_EQ(g.group(1)->count, before + 1);
    EXPECT_EQ(BarrelHelper::quota().levelCount(), 0);

    // A trolley spawn cell: a trolley while its quota allows, then an ordinary new piece.
    EXPECT_EQ(g.generateTrolly(1, 0), 201);
    EXPECT_EQ(TrolleyHelper::trLvlCounter(), 1);
    g.setSpeck(1, 0, -1);
    EXPECT_EQ(StaticData::isKind(g.generateTrolly(1, 0)), StaticData::SPEAK_KIND_BARREL);

    g.destroy();
    EXPECT_EQ(g.group(1)->count, 0);
    EXPECT_EQ(g.group(6)->count, 0);
    EXPECT_EQ(g.getSpeck(0, 0), GenerateLevels::CELL_CAN_NOT_TAKE_SPECK);
}

TEST_F(GeneratorFixture, TheTutorialStepScriptsTheRefillThroughTheLevel) {
    const auto level = loadTestLevel();
    FakeTutorial tutorial;
    tutorial.startStep(json::parse("[[1, 0, 31], [0, 0, 4], [1, 0, 2]]"));
    GenerateLevels g(3, {0}, filled(2, 1, 1));
    auto& drops = level->newDownSpecks();
    ASSERT_TRUE(drops.has_value());
    EXPECT_EQ(g.generateStaticCell(1, 0, *drops), 31);
    EXPECT_EQ(g.generateStaticCell(0, 0, *drops), 4);
    EXPECT_EQ(*drops, (std::vector<LevelInfoData::DownSpeck>{{1, 0, 2}}));
    tutorial.clear();
    EXPECT_FALSE(level->newDownSpecks().has_value());
}
