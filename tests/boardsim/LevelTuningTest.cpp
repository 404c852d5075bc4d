/*
 * Checks level difficulty tuning on hand-made results, on measured plays of real levels, and
 * through the built command-line tool run as a separate process. Plays are gathered into Stats, by
 * LevelTuning::measure or by the stats helper, and LevelTuning::faults judges them against an
 * episode list. LevelTuning::tune takes a level record and its place in an episode and returns a
 * changed record, which is measured again here. The tool test passes its data through files in the
 * temp directory, so they must be written and closed before the tool starts and are read back
 * after it exits.
 */
#include "logicGame/headless/LevelTuning.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "boardsim/LevelSet.h"
#include "support/FixtureLevels.h"

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// A missing or malformed file gives a discarded value instead of an exception, so callers check
// is_array() before relying on the content.
json readJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, false);
}

// Level 6 is the first of three in the second episode, 8 its last, and 9 lies outside both ranges.
const json kEpisodes =
    json::parse(R"([{"episode": 1, "min": 1, "max": 5}, {"episode": 2, "min": 6, "max": 8}])");

// Stats of a level played `plays` times: the first `wins` won, of which the first `three` with three stars.
LevelTuning::Stats stats(int id, int plays, int wins, int three) {
    LevelTuning::Stats s;
    s.id = id;
    // The wins come first, so the order matters to checks that look at only some of the plays:
    // stats(1, 100, 10, 10) wins plays 0 to 9 with three stars and loses the other 90. Keep three
    // <= wins, or a lost play would carry three stars.
    for (int k = 0; k < plays; ++k)
        s.plays.push_back({.won = k < wins, .stars = k < three ? 3 : (k < wins ? 1 : 0)});
    return s;
}

// The shipped levels keep the set's curve with the seeds of a quick run: an episode's first level
// won in at least 90 % of plays, its last in 30 to 60 %, none below 20 %, three stars in some.
TEST(LevelTuning, TheShippedSetKeepsItsBoundsWithTwentySeeds) {
    const json levels = levelSet();
    const json episodes = readJson(MATCH3_SOURCE_DIR "/data/settings/episodes.json");
    ASSERT_TRUE(levels.is_array());
    std::vector<LevelTuning::Stats> all;
    for (const json& level : levels) all.push_back(LevelTuning::measure(level, 20));
    EXPECT_THAT(LevelTuning::faults(all, episodes, 20), IsEmpty());
}

TEST(LevelTuning, TheBoundsHoldForTheFirstLastAndEveryLevelOfAnEpisode) {
    struct Case {
        const char* what;
        LevelTuning::Stats level;
        const char* fault;  // "" for none
    };
    // No plays at all, only an error: the one fault expected must carry the error's text, not a
    // win rate of 0 %.
    LevelTuning::Stats refused = stats(2, 0, 0, 0);
    refused.error = "level 2: no tile_map";
    // The rates sit on both sides of each bound, and the bounds themselves pass: 18 of 20 is 90 %
    // and accepted for a first level, 17 of 20 is 85 % and refused. The rate cases have at least
    // one three-star play, so that only the rate can be at fault.
    const Case cases[] = {
        {"first level won 18 of 20", stats(1, 20, 18, 1), ""},
        {"first level won 17 of 20", stats(1, 20, 17, 1), "one star in 85 %"},
        {"middle level won 4 of 20", stats(3, 20, 4, 1), ""},
        {"middle level won 3 of 20", stats(3, 20, 3, 1), "one star in 15 %"},
        {"last level won 6 of 20", stats(5, 20, 6, 1), ""},
        {"last level won 12 of 20", stats(5, 20, 12, 1), ""},
        {"last level won 5 of 20", stats(5, 20, 5, 1), "wanted 30 % to 60 %"},
        {"last level won 13 of 20", stats(5, 20, 13, 1), "one star in 65 %"},
        {"no three stars", stats(3, 20, 10, 0), "three stars in 0 %"},
        {"the first episode of two levels each", stats(6, 20, 19, 2), ""},
        {"a level no episode holds", stats(9, 20, 19, 2), "no episode holds it"},
        {"a level that cannot be played", refused, "no tile_map"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> faults = LevelTuning::faults({c.level}, kEpisodes, 20);
        if (*c.fault == '\0') {
            EXPECT_THAT(faults, IsEmpty()) << c.what;
        } else {
            // Exactly one fault shows that no other bound was hit by the way; the assert also
            // guards the faults[0] reads below.
            ASSERT_EQ(faults.size(), 1u) << c.what;
            EXPECT_THAT(faults[0], HasSubstr(c.fault)) << c.what;
            EXPECT_THAT(faults[0], HasSubstr("level " + std::to_string(c.level.id) + ": ")) << c.what;
        }
    }
    // Only the first plays count for a quick check.
    EXPECT_THAT(LevelTuning::faults({stats(1, 100, 10, 10)}, kEpisodes, 10), IsEmpty());
    // The same results over all 100 plays give 10 % wins, under the 90 % a first level needs,
    // while the three-star plays still satisfy their own bound.
    EXPECT_THAT(LevelTuning::faults({stats(1, 100, 10, 10)}, kEpisodes, 100), ::testing::SizeIs(1));
}

TEST(LevelTuning, TheGoalFallsEvenlyThroughAnEpisodeAndStartsHighAgain) {
    EXPECT_DOUBLE_EQ(LevelTuning::goalRate(0, 25), 0.95);
    EXPECT_DOUBLE_EQ(LevelTuning::goalRate(24, 25), 0.45);
    // Halfway, 12 of 24 steps, the goal has lost half of the 0.5 between its ends: 0.95 - 0.25 =
    // 0.7.
    EXPECT_DOUBLE_EQ(LevelTuning::goalRate(12, 25), 0.7);
    // An episode of one level has no steps to divide by and takes the starting goal.
    EXPECT_DOUBLE_EQ(LevelTuning::goalRate(0, 1), 0.95);
    EXPECT_EQ(LevelTuning::placeOf(6, kEpisodes).index, 0);
    EXPECT_EQ(LevelTuning::placeOf(8, kEpisodes).count, 3);
    // A count of 0 marks a level that no episode holds.
    EXPECT_EQ(LevelTuning::placeOf(9, kEpisodes).count, 0);
}

// Tuning a level of the fixture for the first and the last place of an episode: the rates come out
// where the place wants them, the thresholds rise, a score target follows the first threshold, and
// the board and the other keys stay as they were.
TEST(LevelTuning, ATunedLevelMeetsTheGoalOfItsPlace) {
    const json fixture = fixtureLevelSet();
    for (const int id : {2, 6}) {
        // The ordered type keeps the keys in file order; the record goes through text because the
        // fixture was parsed into the type that sorts them.
        nlohmann::ordered_json record;
        for (const json& l : fixture)
            if (l["id"] == id) record = nlohmann::ordered_json::parse(l.dump());
        for (const LevelTuning::Place place : {LevelTuning::Place{0, 5}, LevelTuning::Place{4, 5}}) {
            SCOPED_TRACE("level " + std::to_string(id) + " at " + std::to_string(place.index));
            const nlohmann::ordered_json tuned =
                LevelTuning::tune(record, place, {.plays = 30, .checkPlays = 10});
            const LevelTuning::Stats s = LevelTuning::measure(json::parse(tuned.dump()), 30);
            const auto [low, high] = LevelTuning::allowedRate(place);
            EXPECT_GE(s.winRate(), low);
            EXPECT_LE(s.winRate(), high);
            // The first ten plays must meet the band by themselves as well: for 30 to 60 % that
            // means three to six wins.
            const double checked = s.wins(10) / 10.0;
            EXPECT_TRUE(checked >= low && checked <= high) << checked;
            EXPECT_GE(s.threeStars(10), 1);
            const std::vector<int> t = tuned["score_targets"].get<std::vector<int>>();
            ASSERT_EQ(t.size(), 3u);
            EXPECT_LT(t[0], t[1]);
            EXPECT_LT(t[1], t[2]);
            for (const auto& target : tuned["target_type"])
                if (target[0] == 1211) {
                    // The target's amount must equal the lowest threshold; a level without such a
                    // target has nothing to check here.
                    EXPECT_EQ(target[1], t[0]);
                }
            EXPECT_EQ(tuned["tile_map"], record["tile_map"]);
            // The keys that tuning may change are removed from both copies, and erasing an absent
            // key does nothing. What remains must match, key order included, since ordered objects
            // compare as sequences.
            nlohmann::ordered_json rest = tuned, before = record;
            for (auto* r : {&rest, &before})
                for (const char* key : {"score_targets", "target_type", "move_limit", "time_limit"})
                    r->erase(key);
            EXPECT_EQ(rest, before);
        }
    }
}

// The tool on a file of two levels: the table lists both, --tune writes the file back in its layout
// (a record's keys on one line in their order, the board a row a line), and bad arguments stop it.
TEST(LevelTuning, TheToolWritesTheTableAndTunesAFileInItsLayout) {
    const std::string tool = MATCH3_BINARY_DIR "/tools/level-tuner/level-tuner";
    const std::string dir = ::testing::TempDir();
    const json fixture = fixtureLevelSet();
    {
        std::ifstream in(kFixtureLevelsFile);
        const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(in);
        std::ofstream levels(dir + "/tuner_levels.json");
        // Each record goes in on a single line, so the board rows checked further down can only
        // have been laid out by the tool.
        levels << "[\n";
        for (int k = 0; k < 2; ++k) {
            nlohmann::ordered_json l = ordered[k];
            l["episode"] = 1;
            levels << l.dump() << (k ? "\n" : ",\n");
        }
        levels << "]\n";
        // The temporary stream closes at the end of this statement and the level stream at the end
        // of the block, so both files are complete before the tool reads them.
        std::ofstream(dir + "/tuner_episodes.json") << R"([{"episode": 1, "min": 1, "max": 2}])";
    }
    const std::string args =
        " --levels " + dir + "/tuner_levels.json --episodes " + dir + "/tuner_episodes.json";
    // Error output is merged into the captured text, so a failed expectation can print what the
    // tool said.
    const auto run = [](const std::string& command) {
        std::string out;
        FILE* p = popen((command + " 2>&1").c_str(), "r");
        char buf[4096];
        for (size_t n; p && (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        // pclose waits for the tool to end and yields its status, so it comes after the output is
        // read to its end. If popen failed, -1 stands in and decodes to a nonzero exit code.
        const int status = p ? pclose(p) : -1;
        return std::pair<int, std::string>{WEXITSTATUS(status), out};
    };
    const auto [status, out] = run(tool + args + " --plays 12 --tune --table " + dir + "/tuner_table.md");
    EXPECT_EQ(status, 0) << out;
    const json tuned = readJson(dir + "/tuner_levels.json");
    ASSERT_TRUE(tuned.is_array()) << out;
    ASSERT_EQ(tuned.size(), 2u);
    EXPECT_EQ(tuned[0]["tile_map"], fixture[0]["tile_map"]);
    std::ifstream text(dir + "/tuner_levels.json");
    std::string line;
    std::getline(text, line);
    EXPECT_EQ(line, "[");
    std::getline(text, line);
    // Only the start of the line is compared, up to the episode key set above; the values after it
    // may depend on the tuning.
    EXPECT_THAT(line, ::testing::StartsWith(
                          R"({"id": 1, "key": "level_1", "game_mode_name": "moves", "episode": 1,)"));
    std::getline(text, line);
    EXPECT_EQ(line, R"(  "tile_map": [)");
    std::getline(text, line);
    EXPECT_EQ(line, "    [[3],[3],[3],[3],[3],[3],[3]],");
    std::stringstream table;
    table << std::ifstream(dir + "/tuner_table.md").rdbuf();
    EXPECT_THAT(table.str(), HasSubstr("| 1 | 1 | 20 moves |"));
    EXPECT_THAT(table.str(), HasSubstr("| 2 | 1 |"));

    // Four of the commands add one bad option to otherwise valid arguments, the second --levels
    // following a good one; the last leaves out both file arguments. Each must end with exit code
    // 2.
    for (const std::string& bad : {args + " --plays 0", args + " --levels /nonexistent", args + " --only x",
                                   args + " --bogus 1", std::string(" --plays 3")}) {
        const auto [code, message] = run(tool + bad);
        EXPECT_EQ(code, 2) << bad << ": " << message;
    }
}

}  // namespace
