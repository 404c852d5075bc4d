// bench-lib: m3platform
// The loading screen's work before the menu: every picture, atlas and font of the data pack the build
// makes, read and turned into textures (no renderer: what a first frame would upload is not counted).
#include <benchmark/benchmark.h>

#include "platform/assets/AssetManager.h"
#include "platform/core/Calls.h"

static void BM_LoadTheGraphicsOfTheDataPack(benchmark::State& state) {
    for (auto _ : state) {
        platform::AssetManager assets;
        for (const char* folder : {"embedded", "EXT1_Android_all", "atlases", "xml_atlases", "fnt"})
            assets.enqueueFolder(folder);
        bool done = false;
        assets.loadQueue(nullptr, [&] { done = true; });
        while (!done) platform::Clocks::runtime().advanceMicros(16'667);
    }
}
BENCHMARK(BM_LoadTheGraphicsOfTheDataPack)->Unit(benchmark::kMillisecond);
