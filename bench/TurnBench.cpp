// bench-lib: m3board
// Accepted swaps per second of headless play, one case per level of the level set: each swap is a
// whole turn through the turn controller, with its removals, cascades, falls and refills and the
// possible-move check at its end. A level's moves, seconds and targets are raised so that a play
// runs its 300 turns; then a new play starts, outside the timing. Beside it the same random player
// on a rules-free board (ReferenceBoard), measured the same way, as the yardstick. Both report the
// heap allocations per move; the levels also those of the turns after a play's first WARM_TURNS,
// when the board's buffers have grown to what its turns need.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "ReferenceBoard.h"
#include "logicGame/headless/HeadlessPlay.h"

namespace {

constexpr int kTurnsPerPlay = 300;
constexpr size_t WARM_TURNS = 50;

// Every level of the set by id, made endless.
const std::map<int, nlohmann::json>& endlessLevels() {
    static const std::map<int, nlohmann::json> levels = [] {
        // The tests' level set, which stays as it is while the shipped one is tuned, so that the
        // figures of one run compare with those of another.
        std::ifstream in(MATCH3_SOURCE_DIR "/tests/fixtures/levels.json");
        std::stringstream text;
        text << in.rdbuf();
        std::map<int, nlohmann::json> out;
        for (nlohmann::json& level : nlohmann::json::parse(text.str())) {
            for (const char* limit : {"move_limit", "time_limit"})
                if (level.contains(limit) && level[limit].is_number() && level[limit] > 0)
                    level[limit] = 1'000'000;
            level["target_type"] = {{1211, 2'000'000'000}};
            level["score_targets"] = {2'000'000'000, 2'000'000'000, 2'000'000'000};
            const int id = level["id"].get<int>();
            out[id] = std::move(level);
        }
        return out;
    }();
    return levels;
}

// Allocations counted while the timing runs.
class TimedAllocations {
  public:
    void pause() { _counted += bench::allocationCount() - _since; }
    void resume() { _since = bench::allocationCount(); }
    uint64_t total() {
        pause();
        resume();
        return _counted;
    }

  private:
    uint64_t _counted = 0;
    uint64_t _since = bench::allocationCount();
};

void BM_AcceptedSwaps(benchmark::State& state) {
    const auto found = endlessLevels().find(static_cast<int>(state.range(0)));
    if (found == endlessLevels().end()) {
        state.SkipWithError("no such level");
        return;
    }
    const auto level = std::make_shared<nlohmann::json>(found->second);
    const HeadlessPlay::Options options{
        .turns = kTurnsPerPlay, .bot = HeadlessPlay::Bot::Random, .thinkMs = 0, .recordBoards = false};
    uint64_t seed = 1;
    auto play = std::make_unique<HeadlessPlay>(level, seed, options);
    if (!play->ok()) {
        state.SkipWithError(play->error().c_str());
        return;
    }
    play->start();
    long swaps = 0;
    TimedAllocations allocations;
    uint64_t warmAllocations = 0;
    long warmSwaps = 0;
    int swapsWhenWarm = -1;  // of the running play
    for (auto _ : state) {
        const bool warm = play->turns().size() >= WARM_TURNS;
        if (warm && swapsWhenWarm < 0) swapsWhenWarm = play->acceptedSwaps();
        const uint64_t before = bench::allocationCount();
        const bool goesOn = play->step();
        if (warm) warmAllocations += bench::allocationCount() - before;
        if (!goesOn && play->over()) {
            state.PauseTiming();
            allocations.pause();
            swaps += play->acceptedSwaps();
            if (swapsWhenWarm >= 0) warmSwaps += play->acceptedSwaps() - swapsWhenWarm;
            swapsWhenWarm = -1;
            play.reset();
            play = std::make_unique<HeadlessPlay>(level, ++seed, options);
            play->start();
            allocations.resume();
            state.ResumeTiming();
        }
    }
    const uint64_t allocated = allocations.total();
    swaps += play->acceptedSwaps();
    if (swapsWhenWarm >= 0) warmSwaps += play->acceptedSwaps() - swapsWhenWarm;
    state.counters["accepted_swaps"] =
        benchmark::Counter(static_cast<double>(swaps), benchmark::Counter::kIsRate);
    state.counters["allocs_per_swap"] =
        swaps ? static_cast<double>(allocated) / static_cast<double>(swaps) : 0.0;
    state.counters["warm_allocs_per_swap"] =
        warmSwaps ? static_cast<double>(warmAllocations) / static_cast<double>(warmSwaps) : 0.0;
    state.counters["plays"] = static_cast<double>(seed);
    // A refused swap is a step too; the random player rarely makes one.
    state.counters["accepted_per_step"] =
        static_cast<double>(swaps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AcceptedSwaps)
    ->ArgName("level")
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (const auto& [id, record] : endlessLevels()) b->Arg(id);
    })
    ->Unit(benchmark::kMicrosecond);

void BM_ReferenceMoves(benchmark::State& state) {
    bench::ReferenceBoard board(1);
    TimedAllocations allocations;
    long removed = 0;
    for (auto _ : state) removed += board.playRandomMove();
    const uint64_t allocated = allocations.total();
    benchmark::DoNotOptimize(removed);
    // A move of the reference is an accepted swap; the counters share their names with the
    // levels' cases, as a report in columns (--benchmark_format=csv) takes one set of counters.
    state.counters["accepted_swaps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_swap"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReferenceMoves)->Unit(benchmark::kMicrosecond);

}  // namespace
