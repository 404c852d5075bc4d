// bench-lib: m3platform
// What the device services cost the frame: a store write (each one reaches the disk), the blur
// behind a glow or a shadow, a line of vector text, and a sound bank's decoding.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/draw/Blur.h"
#include "platform/draw/Canvas.h"
#include "platform/files/Files.h"
#include "platform/store/KeyValueStore.h"
#include "platform/text/VectorFont.h"

namespace {

// mkdtemp() makes the folder and writes its unique name over the X's in place, so it needs the
// string's own writable buffer. On failure the answer is an empty path.
std::filesystem::path tempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "m3bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

void StoreSaveUserRecord(benchmark::State& state) {
    const auto dir = tempFolder();
    auto store = platform::KeyValueStore::open(dir, "local_data_");
    nlohmann::json user = {{"external_id", "0f8e1c2a"},
                           {"coins", 120},
                           {"level", 37},
                           {"lives", platform::StoredDate::make(1700000000000)}};
    int n = 0;
    for (auto _ : state) {
        // The record differs on every pass, so no write repeats the value stored before it.
        user["coins"] = ++n;
        benchmark::DoNotOptimize(store->set("user", user));
    }
    // The store is let go before its folder is deleted.
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(StoreSaveUserRecord)->Unit(benchmark::kMicrosecond);

void GlowOfABubble(benchmark::State& state) {
    platform::Canvas c(64, 48);
    c.fillRoundedRect({4, 4, 50, 28}, 8, 0xfff3c4);
    // The bitmap is drawn once, ahead of the loop, so that only the shadow is timed.
    const platform::Bitmap b = c.toBitmap();
    for (auto _ : state) benchmark::DoNotOptimize(platform::alphaShadow(b, 3, 0, 0.5f, 6));
}
BENCHMARK(GlowOfABubble)->Unit(benchmark::kMicrosecond);

void VectorTextLine(benchmark::State& state) {
    const auto bytes = platform::Files::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // A file that can't be read leaves the font null, as does a failed parse; the benchmark then
    // reports an error and returns before its loop.
    auto font = bytes ? platform::VectorFont::fromBytes("Sans", *bytes) : nullptr;
    if (!font) {
        state.SkipWithError("no DejaVu font");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(font->renderLine("Level 12: 3 stars", 30, true, false));
}
BENCHMARK(VectorTextLine)->Unit(benchmark::kMicrosecond);

void DecodeSoundBank(benchmark::State& state) {
    platform::AudioBackend::install(std::make_unique<platform::FakeAudioBackend>());
    std::map<std::string, std::string> sounds;
    // A hundred sounds of 20,000 bytes each make 2,000,000 bytes of content per decoded bank. The
    // bytes are filler, not audio, and the bank is encoded once, outside the timing.
    for (int i = 0; i < 100; ++i) sounds["Sound" + std::to_string(i)] = std::string(20000, 'x');
    const std::string bank = platform::SoundBank::encode(sounds);
    for (auto _ : state) benchmark::DoNotOptimize(platform::SoundBank::fromBytes("b.bank", bank, nullptr));
    // The backend is installed for the whole process, so it is taken out again before another
    // benchmark runs.
    platform::AudioBackend::reset();
}
BENCHMARK(DecodeSoundBank)->Unit(benchmark::kMicrosecond);

}  // namespace
