#include "logicGame/data/elements/CellData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CellFixture : testing::Test {
    void SetUp() override { CellData::initStatic(); }
    void TearDown() override { CellData::destroyStatic(); }

    // Every event of one cell number, as "key:code" ("" for the built record).
    std::vector<std::string> events;
    platform::Subscription listen(int id) {
        return CellData::dispatcher()->add(id, [this](const CellEvent& e) {
            std::string s(e.key());
            if (e.change == CellEvent::Change::ExplodeCell) s += ":" + std::to_string(e.explodeCell);
            events.push_back(s);
        });
    }
};

// Breaks the cell wave after wave until it has nothing left to break.
std::vector<std::string> breakAll(CellData& cell) {
    std::vector<std::string> steps;
    while (cell.explodeCell()) {
        std::string s;
        for (int c : cell.propertiesSets()) s += (s.empty() ? "" : ",") + std::to_string(c);
        steps.push_back(s);
        CellData::reset();
    }
    return steps;
}

}  // namespace

TEST_F(CellFixture, LayersBreakOneAtATimeIntoTheirSuccessors) {
    struct Case {
        std::vector<int> layers;
        std::vector<std::string> lists;   // the list after each break
        std::vector<std::string> events;  // what each break announced
    };
    const Case cases[] = {
        {{2, 10, 109}, {"10,2", "2"}, {"explodeCell:109", "explodeCell:10"}},  // ice over a tile
        {{2, 11}, {"2,10", "2"}, {"explodeCell:11", "explodeCell:10"}},        // iron tile
        {{2, 102}, {"2,101", "2,100", "2"}, {"explodeCell:102", "explodeCell:101", "explodeCell:100"}},
        {{2, 104}, {"2,105", "2"}, {"explodeCell:104", "explodeCell:105"}},  // column middle cracks first
        {{2, 106}, {"2,107", "2"}, {"explodeCell:106", "explodeCell:107"}},  // column base
        {{2, 103}, {"2"}, {"explodeCell:103"}},
        {{3, 108}, {"3,2"}, {"explodeCell:108"}},  // staples on a spawn cell
        {{2, 110}, {"2"}, {"explodeCell:110"}},
        // Nothing to break: plain, empty-start, rail, portal, generators and holes.
        {{2}, {}, {}},
        {{1}, {}, {}},
        {{2, 14}, {}, {}},
        {{2, 12}, {}, {}},
        {{111}, {}, {}},
        {{2, 113}, {}, {}},
        {{0}, {}, {}},
    };
    int id = 0;
    for (const Case& c : cases) {
        events.clear();
        auto sub = listen(id);
        CellData cell(id, 0, id, c.layers);
        events.clear();  // the built record
        EXPECT_EQ(breakAll(cell), c.lists) << testing::PrintToString(c.layers);
        EXPECT_EQ(events, c.events) << testing::PrintToString(c.layers);
        ++id;
    }
}

TEST_F(CellFixture, ACellBreaksOnceAWave) {
    auto sub = listen(7);
    CellData cell(7, 0, 7, {2, 102});
    CellData other(8, 0, 8, {2, 101});
    EXPECT_EQ(events, (std::vector<std::string>{""}));  // built
    events.clear();

    EXPECT_TRUE(cell.explodeCell());
    EXPECT_FALSE(cell.explodeCell());
    EXPECT_TRUE(cell.brokenInThisWave());
    EXPECT_EQ(cell.propertiesSets(), (std::vector<int>{2, 101}));
    EXPECT_EQ(events, (std::vector<std::string>{"explodeCell:102"}));
    // The wave is per cell: another cell still breaks in it.
    EXPECT_TRUE(other.explodeCell());

    CellData::reset();
    EXPECT_TRUE(cell.explodeCell());
    EXPECT_EQ(cell.propertiesSets(), (std::vector<int>{2, 100}));

    // A new level starts with an empty broken list.
    CellData::destroyStatic();
    CellData::initStatic();
    EXPECT_TRUE(cell.explodeCell());
}

TEST_F(CellFixture, StartValueFromTheList) {
    struct Case {
        std::vector<int> layers;
        int start;
    };
    const Case cases[] = {
        {{1}, -1},        {{2}, 0},         {{0}, 0},       {{3, 1001}, 1},
        {{2, 1000}, 0},   {{2, 1203}, 0},   {{1, 1005}, 5}, {{2, 1005, 1030}, 30},  // the last one wins
        {{2, 1202}, 202}, {{4, 1201}, 201},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellData(0, 0, 0, c.layers).fixedSpeackType(), c.start) << testing::PrintToString(c.layers);
}

TEST_F(CellFixture, GettersFollowTheLayers) {
    // The getters that answer true for each list.
    auto truths = [](const CellData& c) {
        std::string s;
        auto add = [&](bool v, const char* name) {
            if (v) s += std::string(s.empty() ? "" : " ") + name;
        };
        add(c.isEmptyCell(), "hole");
        add(c.isStopper(), "stopper");
        add(c.stopperNoSpeck(), "noSpeck");
        add(c.stopperWithSpeck(), "withSpeck");
        add(c.isAvailableForSpeck(), "available");
        add(c.isAvailableForBooster(), "booster");
        add(!c.used(), "unused");
        add(c.isStaples(), "staples");
        add(c.isTile(), "tile");
        add(c.isTileGenerator(), "tileGen");
        add(c.isGeneratorMachine(), "machine");
        add(c.isGround(), "ground");
        add(c.isPortal(), "portal");
        add(c.isColumn(), "column");
        add(c.isBaseColumn(), "baseColumn");
        add(c.isSpawn(), "spawn");
        add(c.isSpawnTrolley(), "trolleySpawn");
        add(c.isRail(), "rail");
        return s;
    };
    struct Case {
        std::vector<int> layers;
        const char* truths;
        int first, third;
    };
    const Case cases[] = {
        {{0}, "hole stopper", -1, -1},
        {{2}, "available", -1, -1},
        {{3}, "available spawn", -1, -1},
        {{4, 15}, "available spawn trolleySpawn rail", 15, -1},
        {{2, 12}, "available portal", 12, -1},
        {{2, 13, 11}, "available tile portal", 13, -1},
        {{2, 109}, "stopper withSpeck available booster unused", -1, 109},
        {{2, 108}, "stopper withSpeck available booster staples", -1, 108},
        {{2, 10, 109}, "stopper withSpeck available booster unused tile", 10, 109},
        {{2, 101}, "stopper noSpeck ground", -1, 101},
        {{2, 110}, "stopper noSpeck booster", -1, 110},
        {{2, 104}, "stopper noSpeck column baseColumn", -1, 104},
        {{2, 105}, "stopper noSpeck booster column", -1, 105},
        {{2, 106}, "stopper noSpeck column baseColumn", -1, 106},
        {{113}, "stopper noSpeck tileGen machine", -1, 113},
        {{111}, "stopper noSpeck machine", -1, 111},
    };
    for (const Case& c : cases) {
        const CellData cell(0, 0, 0, c.layers);
        EXPECT_EQ(truths(cell), c.truths) << testing::PrintToString(c.layers);
        EXPECT_EQ(cell.firstLayersType(), c.first) << testing::PrintToString(c.layers);
        EXPECT_EQ(cell.thirdLayerType(), c.third) << testing::PrintToString(c.layers);
    }
    // A piece on the cell takes its place.
    CellData plain(0, 0, 0, {2});
    plain.speckId = 4;
    EXPECT_FALSE(plain.isAvailableForSpeck());
}

TEST_F(CellFixture, SpreadingLayerJoinsOnceAndChangesTheFlags) {
    auto sub = listen(3);
    CellData cell(3, 1, 0, {2});
    events.clear();
    cell.setNewCellType(109);
    EXPECT_EQ(cell.propertiesSets(), (std::vector<int>{2, 109}));
    EXPECT_TRUE(cell.stopperWithSpeck());
    EXPECT_TRUE(cell.bangNear());
    EXPECT_TRUE(cell.bangBooster());
    EXPECT_TRUE(cell.generator());
    EXPECT_FALSE(cell.used());
    cell.setNewCellType(109);
    EXPECT_EQ(cell.propertiesSets(), (std::vector<int>{2, 109}));
    EXPECT_EQ(events, (std::vector<std::string>{"setNewCellType", "setNewCellType"}));
    // The new layer breaks like any other.
    EXPECT_TRUE(cell.explodeCell());
    EXPECT_EQ(cell.propertiesSets(), (std::vector<int>{2}));
    EXPECT_TRUE(cell.used());
}

TEST_F(CellFixture, SpreadCadenceByStep) {
    // Each pass the cells that are due spread (their code goes to the pass's list), as the
    // spreading pass does when every spread finds a place. The string marks the due passes.
    struct Case {
        std::vector<int> layers;
        int code;
        const char* due;  // passes 1..12
    };
    const Case cases[] = {
        {{2, 109}, 109, ".x.x.x.x.x.x"},  // ice, step 1: every second pass
        {{2, 110}, 110, ".x.x.x.x.x.x"},  // oil
        {{112}, 110, ".x.x.x.x.x.x"},     // oil generator
        {{111}, 109, "...x...x...x"},     // ice generator, step 3: every fourth
        {{113}, 10, "...x...x...x"},      // tile generator
        {{2, 10, 109}, 109, ".x.x.x.x.x.x"},
    };
    for (const Case& c : cases) {
        CellData::destroyStatic();
        CellData::initStatic();
        const CellData cell(0, 0, 0, c.layers);
        std::string due;
        for (int pass = 0; pass < 12; ++pass) {
            const int code = cell.generateNewCellType();
            due += code == -1 ? '.' : 'x';
            if (code != -1) {
                EXPECT_EQ(code, c.code);
            }
            std::vector<int> spread;
            if (code != -1) spread.push_back(code);
            CellData::resetGenerateCounters(spread);
        }
        EXPECT_EQ(due, c.due) << testing::PrintToString(c.layers);
    }
    EXPECT_EQ(CellData(0, 0, 0, {2, 10}).generateNewCellType(), -1);  // a tile does not spread itself
}

TEST_F(CellFixture, SpreadCountersAreSharedPerCodeAndWaitWhenNothingSpread) {
    const CellData ice(0, 0, 0, {2, 109});
    const CellData machine(1, 0, 1, {111});
    CellData::resetGenerateCounters({});
    EXPECT_EQ(ice.generateNewCellType(), 109);
    EXPECT_EQ(machine.generateNewCellType(), -1);
    // Ice found no place: it stays due, and the machine on the same counter comes due with it.
    CellData::resetGenerateCounters({});
    CellData::resetGenerateCounters({});
    EXPECT_EQ(ice.generateNewCellType(), 109);
    EXPECT_EQ(machine.generateNewCellType(), 109);
    // One of them spreading resets both.
    const std::vector<int> iceSpread{109};
    CellData::resetGenerateCounters(iceSpread);
    EXPECT_EQ(ice.generateNewCellType(), -1);
    EXPECT_EQ(machine.generateNewCellType(), -1);

    // {10: 2, 109: 1, 110: 0} after a pass in which ice spread.
    CellData::destroyStatic();
    CellData::initStatic();
    CellData::resetGenerateCounters(std::vector<int>{109, 110});
    CellData::resetGenerateCounters(std::vector<int>{110});
    CellData::resetGenerateCounters(iceSpread);
    EXPECT_EQ(CellData::generateCounter(10), 3);
    EXPECT_EQ(CellData::generateCounter(109), 0);
    EXPECT_EQ(CellData::generateCounter(110), 1);
    EXPECT_EQ(CellData::generateCounter(2), -1);
}

TEST_F(CellFixture, BuiltAndDestroyedCells) {
    auto sub = listen(5);
    CellData cell(5, 1, 2, {2});
    EXPECT_EQ(events, (std::vector<std::string>{""}));
    EXPECT_EQ(cell.coordI(), 1);
    EXPECT_EQ(cell.coordJ(), 2);
    cell.speckId = 9;
    cell.destroy();
    EXPECT_EQ(cell.id(), -1);
    EXPECT_EQ(cell.speckId, -1);

    // Without a dispatcher (after the level's end) cells still work and announce nothing.
    CellData::destroyStatic();
    CellData late(5, 0, 0, {2, 10});
    EXPECT_TRUE(late.explodeCell());
    EXPECT_EQ(events.size(), 1u);
}
