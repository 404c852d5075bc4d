#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

using ::testing::HasSubstr;

namespace {

const std::string kTool = MATCH3_BINARY_DIR "/src/board-sim";
const std::string kLevels = MATCH3_SOURCE_DIR "/data/settings/levels.json";

struct ToolRun {
    int status;
    std::string out;
};

// Runs the tool with the arguments; standard error goes into the output too.
ToolRun tool(const std::string& args) {
    ToolRun r{-1, ""};
    FILE* p = popen((kTool + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(BoardSimTool, TheSameSeedGivesTheSameTranscriptByteForByte) {
    const std::string args = "--levels " + kLevels + " --level 2 --seed 42 --turns 25";
    const ToolRun a = tool(args);
    const ToolRun b = tool(args);
    ASSERT_EQ(a.status, 0) << a.out;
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
    std::ofstream(broken) << "[{\"id\": 1, \"tile_map\": ";
    const std::string noBoard = ::testing::TempDir() + "/no_board_levels.json";
    std::ofstream(noBoard) << R"([{"id": 1, "random_seed": [1]}])";
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"--levels " + kLevels + " --level 999 --seed 1 --turns 5", "has no level 999"},
        {"--levels /nonexistent/levels.json --level 1 --seed 1 --turns 5", "cannot read"},
        {"--levels " + broken + " --level 1 --seed 1 --turns 5", "no valid JSON"},
        {"--levels " + noBoard + " --level 1 --seed 1 --turns 5", "level 1"},
        {"--levels " + kLevels + " --level one --seed 1 --turns 5", "--level wants"},
        {"--levels " + kLevels + " --level 1 --seed 1", "required"},
        {"--levels " + kLevels + " --level 1 --seed 1 --turns 5 --bot clever", "--bot is"},
    };
    for (const Case& c : cases) {
        const ToolRun r = tool(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_THAT(r.out, HasSubstr(c.message)) << c.args;
    }
}

TEST(BoardSimTool, BenchPrintsAcceptedSwapsPerSecond) {
    const ToolRun r = tool("--levels " + kLevels + " --level 2 --seed 1 --turns 30 --bench");
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json b = nlohmann::json::parse(r.out);
    EXPECT_TRUE(b.contains("swaps_per_second"));
    EXPECT_GE(b["plays"].get<int>(), 1);
}

}  // namespace
