/*
 * Runs the board-sim program as a separate process and checks its exit status and printed text.
 * Each test writes the level files it needs, passes their paths as arguments through tool() and
 * parses the output as JSON where a transcript is expected. One test compares the transcript with
 * that of the play library for the same seed and swap. The last group plays small variants of one
 * level with a fixed seed and swap, so that a difference between two transcripts comes from the
 * changed level keys.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "logicGame/headless/HeadlessPlay.h"
#include "logicGame/support/BoardFixture.h"
#include "support/FixtureLevels.h"

using ::testing::HasSubstr;

namespace {

// The macro must be a string literal, as it is joined with the path when compiling. The program
// has to be built before these tests run.
const std::string kTool = MATCH3_BINARY_DIR "/src/board-sim";
const std::string kLevels = kFixtureLevelsFile;

// The status is the exit code, or -1 when the tool could not be started or did not exit by itself.
struct ToolRun {
    int status;
    std::string out;
};

// Runs the tool with the arguments; standard error goes into the output too.
ToolRun tool(const std::string& args) {
    ToolRun r{-1, ""};
    // The command goes through the shell, so the arguments are split at spaces and paths must not
    // contain any. Without 2>&1 the error messages would be missed, as popen reads standard output
    // alone.
    FILE* p = popen((kTool + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    // Reads to the end before pclose, so the tool is not cut off while writing. Appending by
    // length also keeps zero bytes.
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
    const int raw = pclose(p);
    // pclose gives a wait status, not the exit code. A tool killed by a signal yields -1, so a
    // crash cannot pass for a refusal with status 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(BoardSimTool, TheSameSeedGivesTheSameTranscriptByteForByte) {
    const std::string args = "--levels " + kLevels + " --level 2 --seed 42 --turns 25";
    const ToolRun a = tool(args);
    const ToolRun b = tool(args);
    ASSERT_EQ(a.status, 0) << a.out;
    // The raw texts are compared before any parsing, which would hide differences in spacing or
    // key order.
    EXPECT_EQ(a.out, b.out);
    const nlohmann::json t = nlohmann::json::parse(a.out);
    EXPECT_EQ(t["level"], 2);
    EXPECT_EQ(t["start"].size(), 9u);
    EXPECT_TRUE(t["result"].contains("status"));

    const ToolRun other = tool("--levels " + kLevels + " --level 2 --seed 43 --turns 25");
    ASSERT_EQ(other.status, 0);
    EXPECT_NE(nlohmann::json::parse(other.out)["start"], t["start"]) << "another seed, another board";
}

TEST(BoardSimTool, BadInputEndsWithAMessageAndStatus2) {
    const std::string broken = ::testing::TempDir() + "/broken_levels.json";
    // The text breaks off after a colon. The unnamed stream is closed at the end of the statement,
    // so the file is complete before the tool reads it.
    std::ofstream(broken) << "[{\"id\": 1, \"tile_map\": ";
    const std::string noBoard = ::testing::TempDir() + "/no_board_levels.json";
    // Valid JSON, but the level has no tile_map.
    std::ofstream(noBoard) << R"([{"id": 1, "random_seed": [1]}])";
    // Two colours on a 15 x 15 board: refills keep making runs, and the cascade never settles.
    nlohmann::json twoColours =
        nlohmann::json::parse(R"([{"id": 1, "random_seed": [1], "number_of_colours": 2}])");
    twoColours[0]["tile_map"] = nlohmann::json::array();
    for (int i = 0; i < 15; ++i) twoColours[0]["tile_map"].push_back(nlohmann::json::array());
    for (auto& row : twoColours[0]["tile_map"])
        for (int j = 0; j < 15; ++j) row.push_back({1});
    // This level breaks two limits, and the message expected below is the one about its size.
    const std::string unsettled = ::testing::TempDir() + "/unsettled_levels.json";
    std::ofstream(unsettled) << twoColours.dump();
    // Two rows of three cells pass the size limit, so here the number of colours is what gets
    // refused.
    std::ofstream(::testing::TempDir() + "/two_colours_levels.json")
        << R"([{"id": 1, "random_seed": [1], "number_of_colours": 2, "tile_map": [[[1],[1],[1]],[[1],[1],[1]]]}])";
    // Nested far deeper than any level record: copying it would overflow the stack.
    const std::string deep = ::testing::TempDir() + "/deep_levels.json";
    std::ofstream(deep) << "[{\"id\": 1, \"x\": " << std::string(100000, '[') << std::string(100000, ']')
                        << "}]";
    // Sparse: past the size limit without taking the disk.
    const std::string huge = ::testing::TempDir() + "/huge_levels.json";
    std::ofstream(huge) << "[]";
    // 64 << 20 is 67108864 bytes, or 64 MB; the extra byte puts the file just past the limit.
    std::filesystem::resize_file(huge, (uintmax_t{64} << 20) + 1);
    // Each case pairs the arguments with a part of the message they must give. Reading /dev/zero
    // would never end, so it has to be refused for its file type. The swap lists fail on a wrong
    // separator, a trailing comma and a negative cell.
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"--levels " + kLevels + " --level 999 --seed 1 --turns 5", "has no level 999"},
        {"--levels /nonexistent/levels.json --level 1 --seed 1 --turns 5", "cannot read"},
        {"--levels " + broken + " --level 1 --seed 1 --turns 5", "no valid JSON"},
        {"--levels " + noBoard + " --level 1 --seed 1 --turns 5", "level 1"},
        {"--levels " + unsettled + " --level 1 --seed 1 --turns 5", "15 x 15 cells is larger than 9 x 9"},
        {"--levels " + ::testing::TempDir() + "/two_colours_levels.json --level 1 --seed 1 --turns 5",
         "number_of_colours 2 is outside 3..6"},
        {"--levels " + deep + " --level 1 --seed 1 --turns 5", "nested deeper"},
        {"--levels " + huge + " --level 1 --seed 1 --turns 5", "larger than 64 MB"},
        {"--levels /dev/zero --level 1 --seed 1 --turns 5", "no regular file"},
        {"--levels " + ::testing::TempDir() + " --level 1 --seed 1 --turns 5", "no regular file"},
        {"--levels " + kLevels + " --level one --seed 1 --turns 5", "--level wants"},
        {"--levels " + kLevels + " --level 1 --seed 1", "required"},
        {"--levels " + kLevels + " --level 1 --seed 1 --turns 5 --bot clever", "--bot is"},
        {"--levels " + kLevels + " --level 1 --seed 1 --swaps 9-8", "--swaps wants"},
        {"--levels " + kLevels + " --level 1 --seed 1 --swaps 9:8,", "--swaps wants"},
        {"--levels " + kLevels + " --level 1 --seed 1 --swaps 9:-8", "--swaps wants"},
    };
    for (const Case& c : cases) {
        const ToolRun r = tool(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_THAT(r.out, HasSubstr(c.message)) << c.args;
    }
}

// The swaps given are played first, a refused one too, and the bot plays on after them; the tool
// prints what the play library gives for the same seed and swaps, byte for byte.
TEST(BoardSimTool, GivenSwapsArePlayedFirstAsThePlayLibraryPlaysThem) {
    // Cells are numbered row by row from 0, four to a row here. Cell 9 is row 2, column 1, and
    // holds a 1; cell 8, to its left, holds a 5. Swapping them puts the 1 above the two others in
    // the first column, a run of three.
    const nlohmann::json record = levelRecord(R"(
        3/3 4/3 5/3 6/3
        2   5   6   3
        5   1   3   4
        1   3   4   5
        1   2   2   6)",
                                              6, {{"random_seed", {0, 2, 5, 9, 14, 20}}});
    const std::string file = ::testing::TempDir() + "/swap_levels.json";
    std::ofstream(file) << nlohmann::json::array({record}).dump();

    // Three turns with two swaps given leave the last turn to the bot. Cells 0 and 5 touch only at
    // a corner, being row 0, column 0 and row 1, column 1.
    const ToolRun r = tool("--levels " + file + " --level 1 --seed 5 --swaps 9:8,0:5 --turns 3");
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json turns = nlohmann::json::parse(r.out)["turns"];
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_EQ(turns[0]["swap"], nlohmann::json({9, 8}));
    EXPECT_TRUE(turns[0]["accepted"]);
    EXPECT_EQ(turns[1]["swap"], nlohmann::json({0, 5}));
    EXPECT_FALSE(turns[1]["accepted"]) << "no neighbours";
    EXPECT_TRUE(turns[2]["accepted"]) << "the bot's own";

    // Without --turns the play lasts as long as the swaps given, here one turn, which the library
    // call below states outright.
    const ToolRun one = tool("--levels " + file + " --level 1 --seed 5 --swaps 9:8");
    ASSERT_EQ(one.status, 0) << one.out;
    HeadlessPlay play(std::make_shared<nlohmann::json>(record), 5, {.turns = 1, .swaps = {{9, 8}}});
    play.run();
    EXPECT_EQ(one.out, play.transcriptText());
}

TEST(BoardSimTool, HelpAndLegendPrintTheirTextAndExitWith0) {
    const ToolRun help = tool("--help");
    EXPECT_EQ(help.status, 0) << help.out;
    EXPECT_THAT(help.out, HasSubstr("usage: board-sim --levels FILE"));
    EXPECT_THAT(help.out, HasSubstr("--legend"));
    // Help wins over the check for required arguments: neither a level nor a seed is given here.
    EXPECT_EQ(tool("--levels " + kLevels + " --help").status, 0) << "wherever it stands";
    const ToolRun legend = tool("--legend");
    EXPECT_EQ(legend.status, 0) << legend.out;
    for (const char* part : {"Board codes", "1211 score", "loose_bad_move", "seconds left", "[count, need]"})
        EXPECT_THAT(legend.out, HasSubstr(part));
}

// A scripted swap that cannot be a move still takes its turn, and the transcript says why.
TEST(BoardSimTool, ASwapOffTheBoardIsRefusedWithItsReason) {
    // Level 2 has 81 cells, so 81 is the first number past the end. The three swaps are one off
    // the board, one of distant cells and one of neighbours.
    const ToolRun r = tool("--levels " + kLevels + " --level 2 --seed 3 --swaps 80:81,0:40,0:1 --turns 3");
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json turns = nlohmann::json::parse(r.out)["turns"];
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_FALSE(turns[0]["accepted"]);
    EXPECT_EQ(turns[0]["refused"], "cell 81 is off the board (cells 0 to 80)");
    EXPECT_FALSE(turns[1]["accepted"]);
    EXPECT_EQ(turns[1]["refused"], "cells 0 and 40 are no neighbours");
    // Whether this swap is accepted depends on the pieces, so just the absence of a reason is
    // checked.
    EXPECT_FALSE(turns[2].contains("refused")) << "a swap of neighbours is the board's to judge";
}

TEST(BoardSimTool, BenchPrintsAcceptedSwapsPerSecond) {
    const ToolRun r = tool("--levels " + kLevels + " --level 2 --seed 1 --turns 30 --bench");
    ASSERT_EQ(r.status, 0) << r.out;
    // With --bench the output is a single JSON object of measurements in place of the transcript.
    const nlohmann::json b = nlohmann::json::parse(r.out);
    EXPECT_TRUE(b.contains("swaps_per_second"));
    EXPECT_GE(b["plays"].get<int>(), 1);
}

// The task rules of the level screen, in small levels played by the tool with a given swap. The
// swap lines up three orange pieces over two tiles in the first column.
class BoardSimTaskRules : public ::testing::Test {
  protected:
    // Gives the common level with the given keys put in. A key replaces its whole top-level value,
    // so a new target_type drops the default one instead of adding to it.
    static nlohmann::json level(const nlohmann::json& keys = nlohmann::json::object()) {
        nlohmann::json record = levelRecord(R"(
            3/3 4/3 5/3 6/3
            2   5   6   3
            5   1   3   4
            1/10 3  4   5
            1/10 2  2   6)",
                                            6,
                                            {{"random_seed", {0, 2, 5, 9, 14, 20}},
                                             {"score_targets", {10, 20, 30}},
                                             {"move_limit", 3},
                                             {"target_type", {{1211, 100000}}}});
        record.update(keys);
        return record;
    }
    static nlohmann::json play(const nlohmann::json& record, int turns) {
        // One file per test and play: the tests may run at once.
        static int plays = 0;
        // The counter keeps the plays of one test apart, and the test's name keeps apart tests
        // that run in different processes.
        const std::string file = ::testing::TempDir() + "/" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 std::to_string(++plays) + ".json";
        std::ofstream(file) << nlohmann::json::array({record}).dump();
        const ToolRun r =
            tool("--levels " + file + " --level 1 --seed 5 --swaps 9:8 --turns " + std::to_string(turns));
        // ASSERT cannot be used in a function that returns a value, so a failed run goes on to the
        // parse.
        EXPECT_EQ(r.status, 0) << r.out;
        // Output that is no JSON gives a discarded value instead of an exception; callers can tell
        // it by is_object() being false.
        return nlohmann::json::parse(r.out, nullptr, false);
    }
    // Horizontal strips on the board after a turn.
    static int strips(const nlohmann::json& turn) {
        // Integer division drops the last digit: 23 / 10 is 2 and counts, 13 / 10 is 1 and does
        // not.
        int n = 0;
        for (const auto& row : turn["board"])
            for (const auto& code : row) n += code.get<int>() / 10 == 2;
        return n;
    }
};

TEST_F(BoardSimTaskRules, OnlyTheFirstThreeMainTargetsAreNeededToWin) {
    // One turn is enough: the swap takes three pieces of code 1 for the first target and clears
    // the two tiles marked 10 for the second, and scores at least 10 for the third.
    const nlohmann::json t = play(level({{"target_type", {{1001, 3}, {10, 2}, {1211, 10}, {1006, 99}}}}), 1);
    ASSERT_TRUE(t.is_object());
    EXPECT_EQ(t["turns"][0]["targets_met"], 3) << t.dump();
    EXPECT_EQ(t["result"]["status"], "win") << "the fourth target, never met, is not asked";
}

TEST_F(BoardSimTaskRules, OneSecondaryTargetIsDrawnAndItsAwardComesWhenThatOneIsMet) {
    const nlohmann::json award = {{"secondary_target_award", {0, 100, 0}}};
    nlohmann::json drawn = level(award);
    // A percent of 100 makes the draw certain, and the 0 given to the second entry below keeps it
    // from being drawn.
    drawn["secondary_target_type_main"] = {{{"id", 1001}, {"need", 3}, {"percent", 100}}};
    nlohmann::json withUnreachable = drawn;
    withUnreachable["secondary_target_type_main"].push_back({{"id", 1006}, {"need", 99}, {"percent", 0}});
    const nlohmann::json plain = play(level(), 1), one = play(drawn, 1), two = play(withUnreachable, 1);
    ASSERT_TRUE(plain.is_object() && one.is_object() && two.is_object());
    // The strips are counted against the plain play, so that those standing there without the
    // award do not matter.
    EXPECT_EQ(strips(one["turns"][0]) - strips(plain["turns"][0]), 3) << "three pieces turned to strips";
    // The whole transcripts are equal, so the extra entry does not shift the random numbers of the
    // play either.
    EXPECT_EQ(two, one) << "an entry that is never drawn changes nothing";
}

TEST_F(BoardSimTaskRules, WithoutAwardsThereIsNoSecondaryTask) {
    nlohmann::json noAwards = level();
    noAwards["secondary_target_type_main"] = {{{"id", 1001}, {"need", 3}, {"percent", 100}}};
    // Three turns are played, so that a stray random draw at the start could also show in later
    // refills and bot moves.
    EXPECT_EQ(play(noAwards, 3), play(level(), 3)) << "the same play as without any secondary list";
}

}  // namespace
