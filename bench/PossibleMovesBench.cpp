// bench-lib: m3board
// The possible-move scan that runs after every turn and for the hint, on a 9 x 9 board of six
// colours as the generator makes it (no line of three).
#include <benchmark/benchmark.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "logicGame/data/GameData.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "platform/core/Random.h"

namespace {

std::shared_ptr<nlohmann::json> record9x9() {
    nlohmann::json row = nlohmann::json::array();
    // Each cell is itself a list, here holding the single code 2, and every row is a copy of this
    // one, so the 9 x 9 map is uniform.
    for (int j = 0; j < 9; ++j) row.push_back({2});
    nlohmann::json tileMap = nlohmann::json::array();
    for (int i = 0; i < 9; ++i) tileMap.push_back(row);
    return std::make_shared<nlohmann::json>(nlohmann::json{
        {"id", 1},
        {"episode", 1},
        {"tile_map", tileMap},
        {"number_of_colours", 6},
        {"random_seed", {1, 0, 4, 3, 0, 1}},
        {"move_limit", 20},
        {"score_targets", {1000, 2000, 3000}},
    });
}

// The members are built from top to bottom and that order matters: the seeded generator is in
// place before the level loads and the game is made, and the game is made from the loaded level.
// They are destroyed in reverse, so the generator outlives the game.
struct Board {
    platform::Random::Scope scope{std::make_shared<platform::SeededRandom>(5)};
    std::shared_ptr<LevelInfoData> level = LevelInfoData::load(record9x9(), 0).level;
    GameData game{*level};
};

void BM_PossibleMoveScan(benchmark::State& state) {
    Board board;
    size_t moves = 0;
    for (auto _ : state) {
        GameData::PossibleCombinations all = board.game.getPossibleCombinations();
        moves = all.runMoves.size() + all.bombPairs.size() + all.prismMoves.size();
        benchmark::DoNotOptimize(all);
    }
    // The count of the last scan alone, not a sum or a mean over the iterations.
    state.counters["moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_PossibleMoveScan);

void BM_Hint(benchmark::State& state) {
    Board board;
    for (auto _ : state) {
        GameData::CellList hint = board.game.getRandomPossibleCombination();
        benchmark::DoNotOptimize(hint);
    }
}
BENCHMARK(BM_Hint);

}  // namespace
