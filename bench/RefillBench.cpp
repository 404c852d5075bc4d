// bench-lib: m3board
// The per-piece costs of a refill on a 9 x 9 board: the colour choice with the quota checks, and a
// cell breaking a layer with its event going out.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "logicGame/StaticData.h"
#include "logicGame/data/businessLogic/GenerateLevels.h"
#include "logicGame/data/elements/CellData.h"
#include "logicGame/data/helpers/MovesCounterHelper.h"
#include "logicGame/data/helpers/SpawnQuotas.h"
#include "platform/core/Random.h"

namespace {

void BM_GenerateCell(benchmark::State& state) {
    platform::Random::Scope scope(std::make_shared<platform::SeededRandom>(7));
    // The quotas are static state, so they are dropped before the generator is built, to start
    // without those of an earlier benchmark.
    SpawnQuotas::destroyAll();
    MovesCounterHelper moves;
    const std::vector<std::vector<int>> grid(9, std::vector<int>(9, 1));
    GenerateLevels g(6, {1, 0, 4, 3, 0, 1}, grid);
    g.generateMap(std::vector<std::vector<int>>(9, std::vector<int>(9, 0)));
    int cell = 0;
    for (auto _ : state) {
        const int i = cell / 9;
        const int j = cell % 9;
        // Marks the cell as waiting on every visit, also once the index has gone from 80, the cell
        // (8, 8), back to 0.
        g.setSpeck(i, j, GenerateLevels::CELL_WAIT_SPECK);
        const int code = g.generateCell(i, j);
        g.incSpeckNewColors(StaticData::isColor(code));
        benchmark::DoNotOptimize(code);
        cell = (cell + 1) % 81;
    }
}
BENCHMARK(BM_GenerateCell);

void BM_CellBreakWithListener(benchmark::State& state) {
    CellData::initStatic();
    CellData cell(40, 4, 4, {2, 102});
    int heard = 0;
    // The key 40 is the cell's own id, which fits its place: 4 * 9 + 4. Holding the subscription
    // keeps the listener attached through the loop.
    auto sub = CellData::dispatcher()->add(40, [&](const CellEvent&) { ++heard; });
    for (auto _ : state) {
        CellData::reset();
        // When explodeCell() answers false, type 102 is put back so that later passes have a layer
        // to break again. The restore is timed too.
        if (!cell.explodeCell()) cell.setNewCellType(102);
        benchmark::DoNotOptimize(heard);
    }
    CellData::destroyStatic();
}
BENCHMARK(BM_CellBreakWithListener);

}  // namespace
