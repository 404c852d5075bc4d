#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "boardsim/LevelSet.h"
#include "logicGame/StaticData.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/businessLogic/TaskRules.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/headless/HeadlessBoardView.h"
#include "logicGame/headless/HeadlessPlay.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "platform/core/Calls.h"

using nlohmann::json;

namespace {

// The start piece of a cell list, 0 for none.
int startPiece(const json& cell) {
    for (const json& code : cell)
        if (code.get<int>() > StaticData::SPEAK_MAIN) return code.get<int>() - StaticData::SPEAK_MAIN;
    return 0;
}

bool hasCode(const json& level, int code) {
    for (const json& row : level["tile_map"])
        for (const json& cell : row)
            for (const json& c : cell)
                if (c.get<int>() == code) return true;
    return false;
}

// Two start pieces of the given kinds stand side by side somewhere.
bool sideBySide(const json& level, int kindA, int kindB) {
    const json& map = level["tile_map"];
    auto kindAt = [&](size_t i, size_t j) {
        const int p = i < map.size() && j < map[i].size() ? startPiece(map[i][j]) : 0;
        return p > 0 ? StaticData::isKind(p) : -1;
    };
    for (size_t i = 0; i < map.size(); ++i)
        for (size_t j = 0; j < map[i].size(); ++j)
            for (const auto& [di, dj] : {std::pair<size_t, size_t>{0, 1}, {1, 0}}) {
                const int a = kindAt(i, j), b = kindAt(i + di, j + dj);
                if ((a == kindA && b == kindB) || (a == kindB && b == kindA)) return true;
            }
    return false;
}

TEST(LevelSet, EveryLevelLoadsAndBuildsItsBoard) {
    const json levels = levelSet();
    ASSERT_TRUE(levels.is_array());
    ASSERT_GE(levels.size(), 24u);
    std::set<int> ids;
    for (const json& level : levels) {
        const int id = level.at("id").get<int>();
        EXPECT_TRUE(ids.insert(id).second) << "level " << id << " twice";
        LevelInfoData::Loaded loaded = LevelInfoData::load(std::make_shared<json>(level), 0);
        EXPECT_TRUE(loaded) << loaded.error;
        if (!loaded) continue;
        EXPECT_LE(loaded.level->rows(), 9) << id;
        EXPECT_LE(loaded.level->cols(), 9) << id;
        GameData board(*loaded.level);
        EXPECT_EQ(board.rows(), loaded.level->rows()) << id;
        board.destroy();
        LevelInfoData::resetInstance();
        platform::Clocks::reset();
    }
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), static_cast<int>(levels.size())) << "ids run from 1 without gaps";
}

TEST(LevelSet, TogetherTheLevelsUseEveryBoardMechanic) {
    using Check = std::function<bool(const json&)>;
    auto code = [](int c) { return Check([c](const json& l) { return hasCode(l, c); }); };
    auto key = [](const char* k) { return Check([k](const json& l) { return l.contains(k); }); };
    auto pair = [](int a, int b) { return Check([a, b](const json& l) { return sideBySide(l, a, b); }); };
    const std::pair<const char*, Check> mechanics[] = {
        {"vertical strips", code(1010)},
        {"horizontal strips", code(1020)},
        {"bombs (and their dynamites)", code(1030)},
        {"prisms", code(1050)},
        {"chests", code(1060)},
        {"barrels", code(1070)},
        {"gems", code(1080)},
        {"plastic boxes", code(1090)},
        {"sandstone", code(1202)},
        {"strip with strip", pair(10, 20)},
        {"bomb with bomb", pair(30, 30)},
        {"bomb with strip", pair(30, 20)},
        {"prism with strip", pair(50, 10)},
        {"prism with bomb", pair(50, 30)},
        {"prism with prism", pair(50, 50)},
        {"tiles", code(10)},
        {"iron tiles", code(11)},
        {"earth", code(100)},
        {"gold", code(101)},
        {"platinum", code(102)},
        {"column tops", code(103)},
        {"column middles", code(104)},
        {"cracked column middles", code(105)},
        {"column bases", code(106)},
        {"cracked column bases", code(107)},
        {"staples", code(108)},
        {"ice", code(109)},
        {"oil", code(110)},
        {"ice generators", code(111)},
        {"oil generators", code(112)},
        {"tile generators", code(113)},
        {"portals", [](const json& l) { return l.contains("portals") && hasCode(l, 12) && hasCode(l, 13); }},
        {"rails", [](const json& l) { return hasCode(l, 14) && hasCode(l, 15) && hasCode(l, 19); }},
        {"trolleys", [](const json& l) { return l.contains("trolley_conf") && hasCode(l, 4); }},
        {"barrels with fuses",
         [](const json& l) { return l.contains("barrel_conf") && l["barrel_conf"].contains("fuse"); }},
        {"gem quota", key("gem_conf")},
        {"sandstone quota", key("sandstone_conf")},
        {"boxes that drop a piece and a layer",
         [](const json& l) {
             if (!l.contains("box_conf")) return false;
             bool piece = false, layer = false;
             for (const json& d : l["box_conf"]["drop"]) (d["id"].get<int>() >= 1000 ? piece : layer) = true;
             return piece && layer;
         }},
        {"chest prizes", key("random_chest")},
        {"a secondary task with its awards", key("secondary_target_award")},
        {"extra moves on new pieces", key("move_chip_spawn")},
        {"a timed level", [](const json& l) { return l.value("time_limit", 0) > 0; }},
        {"a move-limited level", [](const json& l) { return l.value("move_limit", 0) > 0; }},
        {"scripted drops of a tutorial step",
         [](const json& l) {
             if (!l.contains("tutor_steps")) return false;
             for (const json& s : l["tutor_steps"])
                 if (s.contains("new_down_specks")) return true;
             return false;
         }},
    };
    const json levels = levelSet();
    for (const auto& [name, check] : mechanics) {
        bool used = false;
        for (const json& level : levels) used = used || check(level);
        EXPECT_TRUE(used) << "no level has " << name;
    }
}

// Every level played by the bot with the seeds 1 to 20 for up to 300 turns comes to a result, and
// a seed played again gives the same play.
TEST(LevelSet, EveryLevelIsPlayedToAResult) {
    const std::set<std::string> results{"win", "loose_no_moves", "loose_bad_move", "loose_exit"};
    for (const json& level : levelSet()) {
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            HeadlessPlay play(std::make_shared<json>(level), seed, {.turns = 300, .recordBoards = seed == 1});
            ASSERT_TRUE(play.ok()) << play.error();
            play.run();
            EXPECT_TRUE(results.contains(play.result()))
                << "level " << level["id"] << ", seed " << seed << ": " << play.result();
            if (seed != 1) continue;
            HeadlessPlay again(std::make_shared<json>(level), seed, {.turns = 300});
            again.run();
            EXPECT_EQ(again.transcriptText(), play.transcriptText()) << "level " << level["id"];
        }
    }
}

// The shipped set: 130 levels in six episodes, each level in the episode whose range holds it.
TEST(LevelSet, HoldsAHundredAndThirtyLevelsInSixEpisodes) {
    std::ifstream in(MATCH3_SOURCE_DIR "/data/settings/episodes.json");
    const json episodes = json::parse(in, nullptr, false);
    const json expected =
        json::parse(R"([{"episode": 1, "min": 1, "max": 5}, {"episode": 2, "min": 6, "max": 30},
        {"episode": 3, "min": 31, "max": 55}, {"episode": 4, "min": 56, "max": 80},
        {"episode": 5, "min": 81, "max": 105}, {"episode": 6, "min": 106, "max": 130}])");
    EXPECT_EQ(episodes, expected);
    const json levels = levelSet();
    ASSERT_EQ(levels.size(), 130u);
    for (const json& level : levels) {
        const int id = level.at("id").get<int>();
        int episode = 0;
        for (const json& e : expected)
            if (e["min"].get<int>() <= id && id <= e["max"].get<int>()) episode = e["episode"].get<int>();
        EXPECT_EQ(level.value("episode", 0), episode) << "level " << id;
    }
}

// What the board must not show once a fall computation is over, one line per fault: an empty cell
// that a fall would still fill: under a piece free to move, at a spawn's entry (the spawn cell, or
// the cell under the pieces locked on it), at the exit of a portal whose entry holds a free piece,
// or beside a free piece that would slide into it under a blocking cell. Written out from the rules
// of the fall rather than asked of the model's own passes.
std::vector<std::string> unsettled(const GameData& g) {
    std::vector<std::string> out;
    auto cell = [&](int i, int j) { return g.getCell(i, j); };
    auto waits = [&](int i, int j) {
        return cell(i, j) && g.mapCode(i, j) <= 0 && cell(i, j)->isAvailableForSpeck();
    };
    auto trolley = [&](int i, int j) { return g.mapCode(i, j) == StaticData::SPEAK_KIND_TROLLEY; };
    // Trolleys keep to their rails and are left out.
    auto free = [&](int i, int j) {
        return cell(i, j) && g.mapCode(i, j) > 0 && !cell(i, j)->isStopper() && !trolley(i, j);
    };
    auto locked = [&](int i, int j) {
        return cell(i, j) && g.mapCode(i, j) > 0 && cell(i, j)->stopperWithSpeck();
    };
    auto fault = [&](const char* what, int i, int j) {
        out.push_back(std::string(what) + " at " + std::to_string(i) + "," + std::to_string(j));
    };
    for (int j = 0; j < g.cols(); ++j) {
        int spawn = 0;
        while (spawn < g.rows() && !cell(spawn, j)->isSpawn()) ++spawn;
        if (spawn < g.rows()) {
            int entry = spawn;
            while (locked(entry, j)) ++entry;
            if (waits(entry, j)) fault("an empty spawn entry", entry, j);
        }
        for (int i = 0; i < g.rows(); ++i) {
            if (waits(i, j) && free(i - 1, j)) fault("an empty cell under a free piece", i, j);
            const CellData* exit = cell(i, j)->portals;
            if (exit && free(i, j) && waits(exit->coordI(), exit->coordJ()))
                fault("an empty portal exit", i, j);
            const bool blocks = cell(i, j)->isStopper() || trolley(i, j) || (i == 0 && spawn == g.rows());
            for (int r = i + 1; blocks && r < g.rows() && !free(r, j); ++r)
                if (waits(r, j) && (free(r - 1, j - 1) || free(r - 1, j + 1)))
                    fault("an empty cell beside a piece that would slide", r, j);
        }
    }
    return out;
}

// Every fall computation of a play leaves nothing that a fall would still fill, whatever freezes or
// blocks the board elsewhere; checked for every fall the board plays and every one that moved
// nothing, in plays of up to fifty turns of every level.
void expectSettledFalls(const json& levels) {
    ASSERT_FALSE(levels.empty());
    for (const json& level : levels) {
        for (const uint64_t seed : {1, 2, 3, 4}) {
            HeadlessPlay play(std::make_shared<json>(level), seed, {.turns = 50, .recordBoards = false});
            ASSERT_TRUE(play.ok()) << play.error();
            int falls = 0;
            auto check = [&] {
                ++falls;
                EXPECT_THAT(unsettled(play.model()), ::testing::IsEmpty())
                    << "level " << level["id"] << ", seed " << seed << ", turn " << play.turns().size() + 1;
            };
            play.view().onFall = check;
            const platform::Subscription nothingMoved =
                play.model().logicEvents().add(LogicGameEvent::CHANGE_STATE, [&](const LogicGameEvent& e) {
                    if (e.data() == GameControllerMath3::stEND_DELETE) check();
                });
            play.run();
            EXPECT_GT(falls, 0) << "level " << level["id"];
        }
    }
}

TEST(LevelSet, EveryFallLeavesNothingThatWouldStillFall) {
    expectSettledFalls(levelSet());
}

// Oil over ice or staples keeps its cell shut, with an oil generator spreading beside it.
TEST(LevelSet, FallsPastOilOverLockingLayersLeaveNothingThatWouldStillFall) {
    expectSettledFalls(spreadLevelSet());
}

}  // namespace

// A tutorial step that shows a move accepts no other swap: each move a tutorial shows, on the board
// the level starts with and after the moves its earlier steps showed, must be one the board takes,
// or the player could never go on. The steps' scripted refills make the later boards the same on
// every device; a step that shows no move ends the chain, since the player's move then is free.
TEST(LevelSet, EveryMoveATutorialShowsIsOneTheBoardTakes) {
    const json levels = levelSet();
    ASSERT_TRUE(levels.is_array());
    int shown = 0;
    for (const json& level : levels) {
        if (!level.contains("tutor_steps") || !level["tutor_steps"].is_array()) continue;
        const int id = level["id"].get<int>();
        const int cols = int(level["tile_map"][0].size());
        const auto cellOf = [&](const json& ij) { return ij[0].get<int>() * cols + ij[1].get<int>(); };
        std::vector<std::pair<int, int>> swaps;
        for (const json& step : level["tutor_steps"]) {
            if (!step.is_object() || !step.contains("matched_cells") || step["matched_cells"].size() != 2)
                break;
            swaps.emplace_back(cellOf(step["matched_cells"][0]), cellOf(step["matched_cells"][1]));
        }
        if (swaps.empty()) continue;
        shown += int(swaps.size());
        for (const uint64_t seed : {1u, 7u, 42u}) {
            HeadlessPlay play(std::make_shared<json>(level), seed,
                              {.turns = int(swaps.size()), .swaps = swaps});
            ASSERT_TRUE(play.ok()) << "level " << id << ": " << play.error();
            play.run();
            ASSERT_EQ(play.turns().size(), swaps.size()) << "level " << id << " seed " << seed;
            for (size_t k = 0; k < swaps.size(); ++k)
                EXPECT_TRUE(play.turns()[k].accepted)
                    << "level " << id << " seed " << seed << ", step " << k + 1;
        }
    }
    EXPECT_GT(shown, 0) << "no tutorial shows a move";
}

// What a tutorial step points at is on its level's screen: a task item of one of its targets, the
// secondary task's item on a level that has one, a booster's button, the booster bar's tick once a
// step before led to a button. A key nothing carries leaves the player before a dark screen with
// nothing lit to tap.
TEST(LevelSet, TheThingsATutorialPointsAtAreOnItsLevelsScreen) {
    for (const json& level : levelSet()) {
        if (!level.contains("tutor_steps") || !level["tutor_steps"].is_array()) continue;
        const int id = level["id"].get<int>();
        const LevelInfoData::Loaded loaded = LevelInfoData::load(std::make_shared<json>(level), 0);
        ASSERT_TRUE(loaded) << loaded.error;
        std::set<std::string> carried;
        for (const TaskRules::Target& t : TaskRules::mainTargets(*loaded.level))
            carried.insert("1_0_" + std::to_string(t.id));
        if (TaskRules::hasSecondaryTask(*loaded.level)) {
            carried.insert("6_1");
            for (const json& e : *TaskRules::secondaryList(*loaded.level, true))
                carried.insert("1_0_" + std::to_string(e.value("id", 0)));
        }
        for (const int booster :
             {StaticData::BOOSTER_ID_HAMSTER, StaticData::BOOSTER_ID_OLDMAN, StaticData::BOOSTER_ID_CAT})
            carried.insert("31_0_" + std::to_string(booster));
        bool buttonShown = false;
        for (const json& step : level["tutor_steps"]) {
            if (!step.is_object()) continue;
            for (const json& key : step.value("focused_objects", json::array())) {
                const std::string k = key.get<std::string>();
                EXPECT_TRUE(carried.count(k) || (k == "31_1" && buttonShown))
                    << "level " << id << ": nothing carries " << k;
                buttonShown = buttonShown || k.rfind("31_0_", 0) == 0;
            }
        }
    }
    LevelInfoData::resetInstance();
}
