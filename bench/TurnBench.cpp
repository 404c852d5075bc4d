// bench-lib: m3board
// Accepted swaps per second of headless play on the open 9 x 9 six-colour level: each swap is a
// whole turn through the turn controller, with its removals, cascades, falls and refills and the
// possible-move check at its end. The level's moves and score target are raised so that a play
// runs its 300 turns; then a new play starts, outside the timing.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "logicGame/headless/HeadlessPlay.h"

namespace {

constexpr int kTurnsPerPlay = 300;

nlohmann::json openLevel() {
    std::ifstream in(MATCH3_SOURCE_DIR "/data/settings/levels.json");
    std::stringstream text;
    text << in.rdbuf();
    for (nlohmann::json& level : nlohmann::json::parse(text.str()))
        if (level["id"] == 2) {
            level["move_limit"] = 1'000'000;
            level["target_type"] = {{1211, 2'000'000'000}};
            level["score_targets"] = {2'000'000'000, 2'000'000'000, 2'000'000'000};
            return level;
        }
    return {};
}

void BM_AcceptedSwaps(benchmark::State& state) {
    const auto level = std::make_shared<nlohmann::json>(openLevel());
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
    for (auto _ : state) {
        if (!play->step() && play->over()) {
            state.PauseTiming();
            swaps += play->acceptedSwaps();
            play.reset();
            play = std::make_unique<HeadlessPlay>(level, ++seed, options);
            play->start();
            state.ResumeTiming();
        }
    }
    swaps += play->acceptedSwaps();
    state.counters["accepted_swaps"] =
        benchmark::Counter(static_cast<double>(swaps), benchmark::Counter::kIsRate);
    state.counters["plays"] = static_cast<double>(seed);
    // A refused swap is a step too; the random player rarely makes one.
    state.counters["accepted_per_step"] =
        static_cast<double>(swaps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AcceptedSwaps)->Unit(benchmark::kMicrosecond);

}  // namespace
