// bench-lib: m3base
// Dropping the listeners of a dispatcher with many keys one by one, as a board view does at the end
// of a play with one key per piece record: the time per removal stays flat as the keys grow.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/EventDispatcher.h"

namespace {

void BM_DropListenersOneByOne(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        platform::EventDispatcher<int, int> d;
        std::vector<platform::Subscription> subs;
        subs.reserve(static_cast<size_t>(keys));
        for (int k = 0; k < keys; ++k) subs.push_back(d.add(k, [](int) {}));
        state.ResumeTiming();
        subs.clear();
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_DropListenersOneByOne)->Arg(1000)->Arg(4000)->Arg(16000);

}  // namespace
