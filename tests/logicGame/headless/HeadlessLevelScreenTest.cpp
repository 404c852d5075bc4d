#include "logicGame/headless/HeadlessLevelScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "logicGame/data/GameData.h"
#include "logicGame/headless/HeadlessPlay.h"
#include "support/FixtureLevels.h"

using nlohmann::json;

namespace {

// A timed level of the set that no play can win, with seconds to spare.
std::shared_ptr<json> timedLevel(int seconds) {
    for (const json& record : fixtureLevelSet())
        if (record.value("time_limit", 0) > 0) {
            auto level = std::make_shared<json>(record);
            (*level)["time_limit"] = seconds;
            (*level)["target_type"] = json{{1211, 9000000}};
            (*level)["score_targets"] = json{9000000, 9500000, 9900000};
            return level;
        }
    return nullptr;
}

// Two neighbours in a row whose swap the board refuses.
std::optional<std::pair<int, int>> refusedSwap(const GameData& g) {
    for (int i = 0; i < g.rows(); ++i)
        for (int j = 0; j + 1 < g.cols(); ++j)
            if (g.mapCode(i, j) > 0 && g.mapCode(i, j + 1) > 0 && !g.isChangePlace(i, j, i, j + 1))
                return std::pair{i * g.cols() + j, i * g.cols() + j + 1};
    return std::nullopt;
}

}  // namespace

// The clock runs out in the 50 ms between a refused swap's verdict and the board's wait: the level is
// decided when the board waits, not one swap later.
TEST(HeadlessLevelScreenTest, ATimeOutAfterARefusedSwapIsDecidedWhenTheBoardWaits) {
    auto record = timedLevel(2);
    ASSERT_TRUE(record);
    std::optional<std::pair<int, int>> refused;
    {
        HeadlessPlay probe(record, 3, {});
        ASSERT_TRUE(probe.ok()) << probe.error();
        probe.start();
        refused = refusedSwap(probe.model());
    }
    ASSERT_TRUE(refused);
    // Input comes 400 ms after the start and the clock's last tick 2 s after it; the swap is asked
    // for at 1925 ms, judged at 1975 ms, and input would come back at 2025 ms.
    HeadlessPlay::Options options{.turns = 1, .thinkMs = 1525, .swaps = {*refused}};
    HeadlessPlay play(record, 3, options);
    play.run();
    ASSERT_EQ(play.turns().size(), 1u);
    EXPECT_FALSE(play.turns()[0].accepted);
    EXPECT_EQ(play.result(), "loose_no_moves");
}
