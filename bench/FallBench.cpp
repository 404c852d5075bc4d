// bench-lib: m3board
// The fall computation on a 9 x 9 board with spawn cells along the top: a run of three leaves the
// board (taken off by hand, as a removal would) and the board falls and refills; and the same for a
// 3 x 3 blast. Every iteration also lets the fall state's delayed call run.
#include <benchmark/benchmark.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "logicGame/data/GameData.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "platform/core/Calls.h"
#include "platform/core/Random.h"

// The model's private steps, reached as the tests reach them.
struct GameDataTestPeer {
    static void fullDown(GameData& g) { g.fullDown(); }
    static void emptyCell(GameData& g, int i, int j) {
        CellData* cell = g.getCell(i, j);
        SpeckData* s = g.speck(cell->speckId);
        cell->speckId = -1;
        g.changeMaps(i, j, -1);
        if (s) s->remove();
    }
};

namespace {

std::shared_ptr<LevelInfoData> level9x9() {
    nlohmann::json tileMap = nlohmann::json::array();
    for (int i = 0; i < 9; ++i) {
        nlohmann::json row = nlohmann::json::array();
        for (int j = 0; j < 9; ++j) row.push_back(i == 0 ? nlohmann::json{3} : nlohmann::json{2});
        tileMap.push_back(row);
    }
    auto record = std::make_shared<nlohmann::json>(nlohmann::json{{"id", 1},
                                                                  {"tile_map", tileMap},
                                                                  {"number_of_colours", 5},
                                                                  {"random_seed", {1, 0, 4, 3, 0, 1}},
                                                                  {"move_limit", 20}});
    return LevelInfoData::load(record, 0).level;
}

// Takes off `height` x `width` pieces whose top left corner moves over the board, then falls.
void runFalls(benchmark::State& state, int height, int width) {
    platform::Random::Scope scope(std::make_shared<platform::SeededRandom>(11));
    platform::Clocks::reset();
    auto level = level9x9();
    GameData g(*level);
    int k = 0;
    for (auto _ : state) {
        const int top = 1 + (k % (9 - height));
        const int left = (k / 3) % (9 - width + 1);
        ++k;
        for (int i = top; i < top + height; ++i)
            for (int j = left; j < left + width; ++j) GameDataTestPeer::emptyCell(g, i, j);
        GameDataTestPeer::fullDown(g);
        platform::Clocks::manualGlobal().advance(0.5);
        benchmark::DoNotOptimize(g.allTracks.size());
    }
    state.counters["pieces"] = static_cast<double>(g.lengthListSpeak());
    g.destroy();
    platform::Clocks::reset();
    LevelInfoData::resetInstance();
}

void BM_FallAfterRunOfThree(benchmark::State& state) {
    runFalls(state, 1, 3);
}
BENCHMARK(BM_FallAfterRunOfThree);

void BM_FallAfterBlast3x3(benchmark::State& state) {
    runFalls(state, 3, 3);
}
BENCHMARK(BM_FallAfterBlast3x3);

}  // namespace
