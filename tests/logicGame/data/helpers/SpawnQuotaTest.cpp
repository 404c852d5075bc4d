#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "logicGame/data/helpers/AddMovesHelper.h"
#include "logicGame/data/helpers/BarrelHelper.h"
#include "logicGame/data/helpers/BoxHelper.h"
#include "logicGame/data/helpers/ChestHelper.h"
#include "logicGame/data/helpers/GemHelper.h"
#include "logicGame/data/helpers/MovesCounterHelper.h"
#include "logicGame/data/helpers/SandstoneHelper.h"
#include "logicGame/data/helpers/SpawnQuotas.h"
#include "logicGame/data/helpers/TrolleyHelper.h"
#include "logicGame/fakes/FakeSecondaryTaskPanel.h"
#include "logicGame/fakes/TestLevels.h"
#include "platform/core/Random.h"

using nlohmann::json;

namespace {

// The quota keepers by the names the generator and the piece views call them.
struct Keeper {
    const char* name;
    void (*init)(const json&);
    bool (*canAdd)();
    void (*add)();
    void (*remove)();
    const QuotaCounter& (*quota)();
};
const Keeper KEEPERS[] = {
    {"barrel", BarrelHelper::init, BarrelHelper::canAddBarrel, BarrelHelper::addBarrel,
     BarrelHelper::removeBarrel, BarrelHelper::quota},
    {"gem", GemHelper::init, GemHelper::canAddGem, GemHelper::addGem, GemHelper::removeGem, GemHelper::quota},
    {"sandstone", SandstoneHelper::init, SandstoneHelper::canAddSand, SandstoneHelper::addSand,
     SandstoneHelper::removeSand, SandstoneHelper::quota},
    {"box", BoxHelper::init, BoxHelper::canAddBox, BoxHelper::addBox, BoxHelper::removeBox, BoxHelper::quota},
    {"trolley", TrolleyHelper::initRails, TrolleyHelper::canAddTrolley, TrolleyHelper::addTrolley,
     TrolleyHelper::removeTrolley, TrolleyHelper::quota},
    {"extra moves", AddMovesHelper::init, [] { return AddMovesHelper::canAdd(1); }, AddMovesHelper::add,
     AddMovesHelper::remove, AddMovesHelper::quota},
};

struct QuotaFixture : testing::Test {
    void SetUp() override { SpawnQuotas::destroyAll(); }
    void TearDown() override { SpawnQuotas::destroyAll(); }
    std::unique_ptr<MovesCounterHelper> moves = std::make_unique<MovesCounterHelper>();
};

}  // namespace

TEST_F(QuotaFixture, TimelineAcrossAcceptedSwaps) {
    // dencity 3, max 2, count 1. At every swap count the keeper is asked; whatever it allows is
    // placed at once. The thing on the board leaves at swaps 5 and 10.
    for (const Keeper& k : KEEPERS) {
        SpawnQuotas::destroyAll();
        k.init(json{{"dencity", 3}, {"max", 2}, {"count", 1}});
        std::string allowed;
        for (int swaps = 0; swaps <= 12; ++swaps) {
            moves->setMovesCount(swaps);
            const bool can = k.canAdd();
            allowed += can ? 'y' : '.';
            if (can) k.add();
            if (swaps == 5 || swaps == 10) k.remove();
        }
        // First at 3; none while it stands; the next 3 swaps after the first; no third one.
        EXPECT_EQ(allowed, "...y..y......") << k.name;
        EXPECT_EQ(k.quota().levelCount(), 2) << k.name;
        EXPECT_EQ(k.quota().liveCount(), 0) << k.name;
        // Every keeper keeps its own counts.
        for (const Keeper& other : KEEPERS) {
            if (&other != &k) {
                EXPECT_EQ(other.quota().levelCount(), 0) << k.name << " moved " << other.name;
            }
        }
    }
}

TEST_F(QuotaFixture, StartBoardAndLimits) {
    struct Case {
        json conf;
        int swaps;
        const char* allowed;  // asked again and again at one swap count, placing whatever is allowed
    };
    const Case cases[] = {
        {json{{"dencity", 0}, {"max", 5}, {"count", 2}}, 0,
         "yy...."},  // up to count at once, on the start board
        {json{{"dencity", 0}, {"max", 1}, {"count", 4}}, 0, "y....."},  // max holds for the whole play
        {json{{"dencity", "2"}, {"max", 2.9}, {"count", "1"}}, 2,
         "y....."},                                                     // texts and fractions read as ints
        {json{{"dencity", 4}, {"max", 3}, {"count", 3}}, 3, "......"},  // too early
        {json{{"dencity", 1}, {"count", 3}}, 5, "......"},              // no max: nothing
        {json(nullptr), 0, "......"},                                   // not a configuration
        {json::array({1, 2}), 0, "......"},
    };
    for (const Case& c : cases) {
        for (const Keeper& k : KEEPERS) {
            SpawnQuotas::destroyAll();
            k.init(c.conf);
            moves->setMovesCount(c.swaps);
            std::string allowed;
            for (int n = 0; n < 6; ++n) {
                const bool can = k.canAdd();
                allowed += can ? 'y' : '.';
                if (can) k.add();
            }
            EXPECT_EQ(allowed, c.allowed) << k.name << " " << c.conf;
        }
    }
}

TEST_F(QuotaFixture, NothingCarriesIntoTheNextPlay) {
    for (const Keeper& k : KEEPERS) {
        k.init(json{{"dencity", 0}, {"max", 9}, {"count", 9}});
        k.add();
        k.add();
    }
    EXPECT_EQ(TrolleyHelper::trLvlCounter(), 2);
    // The play ends with things on the board; the next level has no configurations.
    SpawnQuotas::destroyAll();
    moves = std::make_unique<MovesCounterHelper>();
    for (const Keeper& k : KEEPERS) {
        EXPECT_FALSE(k.canAdd()) << k.name;
        EXPECT_EQ(k.quota().liveCount(), 0) << k.name;
        // Departures never go below 0.
        k.remove();
        EXPECT_EQ(k.quota().liveCount(), 0) << k.name;
    }
    EXPECT_EQ(TrolleyHelper::trLvlCounter(), 0);
    EXPECT_EQ(BarrelHelper::getBarrelCounter(), 1);
    EXPECT_FALSE(BoxHelper::getBoxDrop().has_value());

    // Without a running play the quotas count from swap 0.
    moves.reset();
    EXPECT_EQ(MovesCounterHelper::instance(), nullptr);
    GemHelper::init(json{{"dencity", 1}, {"max", 1}, {"count", 1}});
    EXPECT_FALSE(GemHelper::canAddGem());
}

TEST_F(QuotaFixture, ExtraMovesOnlyOnPlainColours) {
    AddMovesHelper::init(json{{"dencity", 0}, {"max", 50}, {"count", 50}});
    std::string allowed;
    for (int code : {1, 2, 3, 4, 5, 6, 0, -1, 7, 10, 11, 31, 50, 61, 71, 81, 91, 201, 202})
        allowed += AddMovesHelper::canAdd(code) ? 'y' : '.';
    EXPECT_EQ(allowed, "yyyyyy.............");
}

TEST_F(QuotaFixture, BoxDropsOfBothTypes) {
    BoxHelper::init(
        json{{"dencity", 0},
             {"max", 1},
             {"count", 1},
             {"drop", json::array({json{{"id", 1031}, {"perc", 50}}, json{{"id", 109}, {"perc", 50}}})}});
    struct Case {
        double draw;
        BoxHelper::Drop drop;
    };
    const Case cases[] = {
        {0.01, {BoxHelper::DROP_SPECK, 1031}},  // r = 1: the first entry, a bomb of colour 1
        {0.50, {BoxHelper::DROP_SPECK, 1031}},  // r = 50
        {0.51, {BoxHelper::DROP_LAYER, 109}},   // r = 51: ice on the cell
        {0.99, {BoxHelper::DROP_LAYER, 109}},
        {0.0, {BoxHelper::DROP_SPECK, 1031}},  // r = 0 selects nothing: the first entry
    };
    for (const Case& c : cases) {
        auto random = std::make_shared<platform::ScriptedRandom>(std::vector<double>{c.draw});
        platform::Random::Scope scope(random);
        EXPECT_EQ(BoxHelper::getBoxDrop(), c.drop) << c.draw;
        EXPECT_EQ(random->draws(), 1u);
    }
    // A sum below 100 leaves draws that select nothing: the first entry again.
    BoxHelper::init(
        json{{"dencity", 0},
             {"max", 1},
             {"count", 1},
             {"drop", json::array({json{{"id", 1202}, {"perc", 10}}, json{{"id", "110"}, {"perc", "20"}}})}});
    platform::Random::Scope scope(std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.25, 0.9}));
    EXPECT_EQ(BoxHelper::getBoxDrop(), (BoxHelper::Drop{BoxHelper::DROP_LAYER, 110}));
    EXPECT_EQ(BoxHelper::getBoxDrop(), (BoxHelper::Drop{BoxHelper::DROP_SPECK, 1202}));

    // Without drop entries a hit box stays a box; no draw is made.
    for (const json& conf : {json{{"dencity", 0}, {"max", 1}, {"count", 1}},
                             json{{"dencity", 0}, {"max", 1}, {"count", 1}, {"drop", json::array()}}}) {
        BoxHelper::init(conf);
        auto random = std::make_shared<platform::ScriptedRandom>(std::vector<double>{});
        platform::Random::Scope inner(random);
        EXPECT_FALSE(BoxHelper::getBoxDrop().has_value()) << conf;
        EXPECT_EQ(random->draws(), 0u);
    }
}

TEST(MovesCounterHelper, InstanceLivesWithThePlay) {
    auto first = std::make_unique<MovesCounterHelper>();
    EXPECT_EQ(MovesCounterHelper::instance(), first.get());
    first->setMovesCount(4);
    first->setEndGameCounter(MovesCounterHelper::EndGameCounter{72, 3, 4});
    EXPECT_EQ(MovesCounterHelper::currentMovesCount(), 4);
    first->destroy();
    EXPECT_EQ(MovesCounterHelper::instance(), nullptr);
    EXPECT_FALSE(first->endGameCounter().has_value());
    EXPECT_EQ(MovesCounterHelper::currentMovesCount(), 0);
    // The next play's counter is not cleared by the old one going away late.
    auto second = std::make_unique<MovesCounterHelper>();
    first.reset();
    EXPECT_EQ(MovesCounterHelper::instance(), second.get());
}

TEST_F(QuotaFixture, ChestGateLetsOneChestInPerOpening) {
    FakeSecondaryTaskPanel panel;
    struct Case {
        json randomChest;  // null: the level has none
        bool open, refresh;
        bool allowed;
    };
    const Case cases[] = {
        {json::array({15, 4, 1, 60, 20, 0, 0}), true, true, true},
        {json::array({15, 4, 1, 60, 20, 0, 0}), true, false, false},  // award not delivered yet
        {json::array({15, 4, 1, 60, 20, 0, 0}), false, true, false},  // task not complete
        {json::array(), true, true, false},                           // no prizes on the level
        {json(nullptr), true, true, false},
    };
    for (const Case& c : cases) {
        loadTestLevel(c.randomChest.is_null() ? json::object() : json{{"random_chest", c.randomChest}});
        ChestHelper::setCanAdd(c.open);
        panel.refresh = c.refresh;
        EXPECT_EQ(ChestHelper::canAddChest(), c.allowed) << c.randomChest << c.open << c.refresh;
    }
    // Placing the chest closes the gate until the level screen opens it again.
    loadTestLevel(json{{"random_chest", json::array({100})}});
    ChestHelper::setCanAdd(true);
    panel.refresh = true;
    ChestHelper::addChest();
    EXPECT_FALSE(ChestHelper::canAddChest());
    ChestHelper::setCanAdd(true);
    EXPECT_TRUE(ChestHelper::canAddChest());

    // No panel on the level: no chest.
    ChestHelper::setSecondaryTaskPanel(nullptr);
    EXPECT_FALSE(ChestHelper::canAddChest());
    ChestHelper::setSecondaryTaskPanel(&panel);

    // Set-up and teardown close the gate and forget the destroyed chests.
    ChestHelper::deleteOneChest();
    ChestHelper::destroy();
    EXPECT_FALSE(ChestHelper::canAdd());
    EXPECT_EQ(ChestHelper::chestCounter(), 0);
    LevelInfoData::resetInstance();
    EXPECT_FALSE(ChestHelper::chestAvailable());
}

TEST_F(QuotaFixture, ChestPrizeDraws) {
    loadTestLevel(json{{"random_chest", json::array({15, 4, 1, 60, 20, 0, 0})}});
    auto random =
        std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.15, 0.16, 0.20, 0.50, 0.81, 0.0});
    platform::Random::Scope scope(random);
    std::vector<int> prizes;
    for (int n = 0; n < 6; ++n) prizes.push_back(ChestHelper::getChestAward());
    EXPECT_EQ(prizes, (std::vector<int>{0, 1, 2, 3, 4, -1}));

    loadTestLevel();
    EXPECT_EQ(ChestHelper::getChestAward(), -1);
    EXPECT_EQ(random->draws(), 6u);  // a level without prizes draws nothing
    LevelInfoData::resetInstance();
}
