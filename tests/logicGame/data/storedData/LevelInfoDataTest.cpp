/*
 * Checks how a raw JSON level record becomes the running level, and which records are turned away.
 * The tests build records from one sample, wrap them in shared pointers and pass them to load with
 * an easy flag; the result carries either a level or an error text. A successful load also
 * replaces the shared instance, so the fixture resets that instance around each test and empties
 * the log first. Numbers and the tile map become the level's own values, while lists and quota
 * records are read straight from the shared record.
 */
#include "logicGame/data/storedData/LevelInfoData.h"

#include <gtest/gtest.h>

#include "AppLog.h"

using nlohmann::json;
using Level = LevelInfoData;

namespace {

// A small level as the level files write it, numbers partly as texts.
json sampleRecord() {
    // The mixed spellings have exact results in the tests: "12" reads as 12, 25.7 is cut to 25,
    // 1001.0 becomes 1001 and the text "x" becomes 0. The board is 2 rows by 3 columns, and the
    // portal limits and several error texts depend on that size.
    return json::parse(R"({
        "id": "12", "episode": 2, "key": "k12", "game_mode_name": "moves",
        "tile_map": [[[3, 1001], ["3", 1001.0], [2]],
                     [[0], [2, 10, 109], ["1", "x"]]],
        "portals": [{"enter": [0, 2], "exit": ["1", 2]}],
        "move_limit": 25.7, "number_of_colours": "5",
        "random_seed": [1, "0", 4.5], "random_seed_second": ["2", 2],
        "score_targets": [1000, "2000", 3000],
        "target_type": [[1001, 10], [1211, 5000]],
        "barrel_conf": {"dencity": 3, "max": 5, "count": 2, "fuse": 7},
        "colors": [3, 1, 2, 6, 5, 4]
    })");
}

// The json comes in by value, so passing a named one copies it, and later edits to the caller's
// json do not reach the record.
Level::Record share(json j) {
    return std::make_shared<json>(std::move(j));
}

class LevelInfoDataTest : public testing::Test {
  protected:
    void SetUp() override {
        // The instance is static and would otherwise carry a level from one test into the next.
        Level::resetInstance();
        AppLog::clear();
    }
    void TearDown() override { Level::resetInstance(); }
};

}  // namespace

TEST_F(LevelInfoDataTest, GettersConvertTheRecordOnce) {
    const auto record = share(sampleRecord());
    const auto loaded = Level::load(record, 0);
    ASSERT_TRUE(loaded) << loaded.error;
    const Level& l = *loaded.level;
    EXPECT_EQ(Level::instance(), loaded.level);
    // Equal pointers show that the level keeps the very record it was given, not a copy.
    EXPECT_EQ(l.levelInfoObj(), record);

    EXPECT_EQ(l.id(), 12);
    EXPECT_EQ(l.location(), 2u);
    EXPECT_EQ(l.moveLimit(), 25);
    EXPECT_EQ(l.timeLimit(), 0);
    EXPECT_FALSE(l.isOnTime());
    EXPECT_EQ(l.numberOfColours(), 5u);
    EXPECT_EQ(l.rows(), 2);
    EXPECT_EQ(l.cols(), 3);
    EXPECT_EQ(l.tileMap(), (Level::TileMap{{{3, 1001}, {3, 1001}, {2}}, {{0}, {2, 10, 109}, {1, 0}}}));
    EXPECT_EQ(l.portals(), (std::vector<Level::Portal>{{0, 2, 1, 2}}));
    EXPECT_EQ(l.randomSeed(), (std::vector<int>{1, 0, 4}));
    EXPECT_EQ(l.scoreTargets(), (std::vector<int>{1000, 2000, 3000}));

    // Lists and quota records come as the record holds them, absent ones as none.
    ASSERT_NE(l.targetTypes(), nullptr);
    // Addresses are compared because the getter points into the record, so the pointer is good
    // only while that record lives and the entry stays in place.
    EXPECT_EQ(l.targetTypes(), &record->at("target_type"));
    ASSERT_NE(l.barrelConf(), nullptr);
    EXPECT_EQ(l.barrelConf()->at("fuse"), 7);
    EXPECT_EQ(l.colors(), &record->at("colors"));
    for (const json* none :
         {l.secTargetTypes(), l.secTargetTypesMain(), l.secTargetAwards(), l.randomChest(), l.trolleyConf(),
          l.gemConf(), l.boxConf(), l.sandstoneConf(), l.moveChipSpawn(), l.complete()})
        EXPECT_EQ(none, nullptr);
    // Unlike the getters above, an absent list comes back here as an empty array, so callers can
    // loop over it without a null test.
    EXPECT_EQ(l.chestWins(), json::array());
    EXPECT_FALSE(l.newDownSpecks().has_value());
}

TEST_F(LevelInfoDataTest, EasyFlagChoosesTheSecondSeedAndTimeLimitMakesATimedLevel) {
    json r = sampleRecord();
    r["time_limit"] = "90";
    const auto easy = Level::load(share(r), 1);
    ASSERT_TRUE(easy) << easy.error;
    // The flag 1 picks random_seed_second, where "2" and 2 both read as 2; with 0 the pool would
    // be 1, 0, 4.
    EXPECT_EQ(easy.level->randomSeed(), (std::vector<int>{2, 2}));
    EXPECT_EQ(easy.level->timeLimit(), 90);
    EXPECT_TRUE(easy.level->isOnTime());

    // A limit of 0 counts as no limit, the same as leaving the key out.
    r["time_limit"] = 0;
    r.erase("random_seed_second");  // not needed unless the play is easy
    const auto normal = Level::load(share(r), 0);
    ASSERT_TRUE(normal) << normal.error;
    EXPECT_EQ(normal.level->randomSeed(), (std::vector<int>{1, 0, 4}));
    EXPECT_FALSE(normal.level->isOnTime());
}

TEST_F(LevelInfoDataTest, ResultIsSharedAndLayerChangesStayInTheWrapper) {
    const auto record = share(sampleRecord());
    const auto catalogueCopy = record;  // the level catalogue holds the same record
    auto level = Level::load(record, 0).level;
    ASSERT_NE(level, nullptr);
    // The result is written into the shared record itself, so every holder of the record sees it,
    // and the later load from the catalogue's pointer still finds the score 4200.
    level->setComplete({{"score", 4200}, {"stars", 2}, {"prevScore", 0}, {"chest", 0}});
    EXPECT_EQ(catalogueCopy->at("complete").at("score"), 4200);
    ASSERT_NE(level->complete(), nullptr);
    EXPECT_EQ(level->complete()->at("stars"), 2);
    EXPECT_EQ(Level::load(catalogueCopy, 0).level->complete()->at("score"), 4200);

    // The tile map was copied at load: this cell drops from 2, 10, 109 to 2, 10 in the level,
    // while the record keeps its three codes for the next play.
    level->tileMap()[1][1].pop_back();  // the ice breaks in play
    EXPECT_EQ(record->at("tile_map")[1][1].size(), 3u);
}

TEST_F(LevelInfoDataTest, NewDownSpecksAreCopiedAndEmptyMeansNone) {
    auto level = Level::load(share(sampleRecord()), 0).level;
    ASSERT_NE(level, nullptr);
    json step = json::parse("[[2, 3, 1001], [1, \"0\", 5.5]]");
    level->setNewDownSpecks(&step);
    // Changing the source after the call shows that the level took a copy: the stored code stays
    // 1001, not 9.
    step[0][2] = 9;
    EXPECT_EQ(level->newDownSpecks(), (std::vector<Level::DownSpeck>{{2, 3, 1001}, {1, 0, 5}}));

    const json empty = json::array(), shortEntry = json::parse("[[1, 2]]");
    // An empty list, a null pointer and an entry with two numbers must all end as none. Valid
    // specks are set before each one, so a call that merely ignored its input would leave them
    // behind and fail. The cast gives the list one element type.
    for (const json* none : {&empty, static_cast<const json*>(nullptr), &shortEntry}) {
        level->setNewDownSpecks(&step);
        level->setNewDownSpecks(none);
        EXPECT_FALSE(level->newDownSpecks().has_value());
    }
    EXPECT_NE(AppLog::text().find("new_down_specks entry [1,2] is not [i, j, code]"), std::string::npos);
}

TEST_F(LevelInfoDataTest, RecordsThatCannotBeSetUpAreRefused) {
    struct Case {
        const char* what;
        // Edits a fresh sample in place, so each case starts from a record that would load.
        std::function<void(json&)> spoil;
        int easyFlag;
        std::string error;
    };
    // Each case breaks one thing and expects the full error text. The colour count is read as
    // unsigned, so -1 wraps to 4294967295 and fails the upper bound, while a missing count reads
    // as 0 and fails the lower one.
    const std::vector<Case> cases = {
        {"ragged", [](json& r) { r["tile_map"][1].erase(2); }, 0,
         "level 12: ragged tile_map: row 1 has 2 cells, row 0 has 3"},
        {"no map", [](json& r) { r.erase("tile_map"); }, 0, "level 12: no tile_map"},
        {"empty map", [](json& r) { r["tile_map"] = json::array(); }, 0, "level 12: no tile_map"},
        {"empty row", [](json& r) { r["tile_map"][0] = json::array(); }, 0,
         "level 12: tile_map row 0 has no cells"},
        {"cell", [](json& r) { r["tile_map"][1][0] = 2; }, 0, "level 12: tile_map cell (1, 0) is not a list"},
        {"portal row",
         [](json& r) {
             // Rows run from 0 to 1 here, so 2 is the first row past the board.
             r["portals"][0]["enter"] = {2, 0};
         },
         0, R"(level 12: portal 0 is off the board 2 x 3: {"enter":[2,0],"exit":["1",2]})"},
        {"portal column",
         [](json& r) {
             // The sample's portal stays valid at index 0, so the message must name index 1.
             r["portals"].push_back({{"enter", {0, 0}}, {"exit", {0, -1}}});
         },
         0, R"(level 12: portal 1 is off the board 2 x 3: {"enter":[0,0],"exit":[0,-1]})"},
        {"portal end", [](json& r) { r["portals"][0].erase("exit"); }, 0,
         R"(level 12: portal 0 is off the board 2 x 3: {"enter":[0,2]})"},
        {"portals", [](json& r) { r["portals"] = 4; }, 0, "level 12: portals is not a list"},
        {"no colours", [](json& r) { r.erase("number_of_colours"); }, 0,
         "level 12: number_of_colours 0 is outside 3..6"},
        // Every refill of one or two colours makes new runs: the board would never settle.
        {"2 colours", [](json& r) { r["number_of_colours"] = 2; }, 0,
         "level 12: number_of_colours 2 is outside 3..6"},
        {"7 colours", [](json& r) { r["number_of_colours"] = 7; }, 0,
         "level 12: number_of_colours 7 is outside 3..6"},
        {"-1 colours", [](json& r) { r["number_of_colours"] = -1; }, 0,
         "level 12: number_of_colours 4294967295 is outside 3..6"},
        {"10 rows",
         [](json& r) {
             r["tile_map"] = json::array();
             for (int i = 0; i < 10; ++i) r["tile_map"].push_back({{1}});
         },
         0, "level 12: the board of 10 x 1 cells is larger than 9 x 9"},
        {"15 columns",
         [](json& r) {
             r["tile_map"] = {json::array()};
             for (int j = 0; j < 15; ++j) r["tile_map"][0].push_back({1});
         },
         0, "level 12: the board of 1 x 15 cells is larger than 9 x 9"},
        {"no seed", [](json& r) { r.erase("random_seed"); }, 0,
         "level 12: no seed pool: random_seed is missing or empty"},
        {"empty seed", [](json& r) { r["random_seed"] = json::array(); }, 0,
         "level 12: no seed pool: random_seed is missing or empty"},
        {"no easy seed", [](json& r) { r["random_seed_second"] = nullptr; }, 1,
         "level 12: no seed pool: random_seed_second is missing or empty"},
        // No star could ever be reached, and a level is won only with one.
        {"no score targets", [](json& r) { r.erase("score_targets"); }, 0,
         "level 12: no score_targets: the level could never be won"},
        {"empty score targets", [](json& r) { r["score_targets"] = json::array(); }, 0,
         "level 12: no score_targets: the level could never be won"},
        {"not a record", [](json& r) { r = json::array({1}); }, 0, "level ?: the record is not an object"},
    };
    // This valid level stays the running one throughout the loop, since a refused load must not
    // replace or clear the instance.
    const auto before = Level::load(share(sampleRecord()), 0).level;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppLog::clear();
        json r = sampleRecord();
        c.spoil(r);
        const auto loaded = Level::load(share(r), c.easyFlag);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(loaded.error, c.error);
        // The whole log is compared, trailing space and line end included, so it must be cleared
        // before each case and a refusal may write just this one line.
        EXPECT_EQ(AppLog::text(), "[LevelInfoData] load :: refused: " + c.error + " \n");
        EXPECT_EQ(Level::instance(), before);
    }
    // A null record is refused as well, instead of being dereferenced.
    EXPECT_FALSE(Level::load(nullptr, 0));
}
