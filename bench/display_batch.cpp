// bench-lib: m3platform
// A frame of 400 images from one atlas (a third turned, a quarter scaled, a fifth tinted) at 1280x720,
// on the OpenGL renderer (SDL_VIDEODRIVER=offscreen gives EGL on llvmpipe) and on the software one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/app/Application.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"

using namespace platform;

namespace {

// Paints 8 x 8 tiles of 64 pixels, each an opaque disc on a transparent ground. The offsets cx and
// cy run from -32 to 31 around the tile's middle: pixel (32, 32) gives 0 and is opaque, while (0,
// 0) gives 2048, not below 900, and is transparent.
Texture makeAtlas() {
    constexpr int size = 512;
    std::vector<uint8_t> px(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &px[(size_t(y) * size + size_t(x)) * 4];
            const int cx = x % 64 - 32, cy = y % 64 - 32;
            p[0] = uint8_t(x / 2), p[1] = uint8_t(y / 2), p[2] = uint8_t((x ^ y) & 255);
            p[3] = cx * cx + cy * cy < 30 * 30 ? 255 : 0;
        }
    return Texture::fromPixels(size, size, px.data());
}

void sceneFrame(benchmark::State& state, RendererKind kind) {
    // The last argument 0 keeps a driver the caller has already set. This comes before the
    // Application, as SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Application app(
        {.screen = {.width = 1280, .height = 720, .headless = true, .renderer = kind, .title = "bench"}});
    // A request for OpenGL can end up with a software screen, whose figures would then pass for
    // OpenGL's, so that case is skipped.
    if (!app.hasScreen() || (kind == RendererKind::OpenGL && app.screen()->software())) {
        state.SkipWithError("no renderer of that kind here");
        return;
    }
    const Texture atlas = makeAtlas();
    SeededRandom rnd(7);
    std::vector<Image*> images;
    for (int i = 0; i < 400; ++i) {
        // Walks the tiles row by row and starts over after 64 images: image 13 takes column 5 of
        // row 1, at (320, 64).
        const float rx = float(i % 8) * 64, ry = float((i / 8) % 8) * 64;
        auto* img = app.stage().addChild(std::make_unique<Image>(Texture::sub(atlas, {rx, ry, 64, 64})));
        img->setPivot(32, 32);
        img->setPosition(float(rnd.next01() * 1280), float(rnd.next01() * 720));
        if (i % 3 == 0) img->setRotation(float(rnd.next01() * 6.28));
        if (i % 4 == 0) img->setScale(0.5f + float(rnd.next01()));
        if (i % 5 == 0) img->setColor(0xff8040);
        // The stage owns the images; these plain pointers hold only while the app lives.
        images.push_back(img);
    }
    int calls = 0;
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The step of 3 picks the same images that were turned at the start, so the scene changes
        // on every frame while the share of turned images stays a third.
        for (size_t i = 0; i < images.size(); i += 3) images[i]->setRotation(images[i]->rotation() + 0.01f);
        app.painter()->renderFrame(app.stage());
        // Reading a pixel waits for the renderer to finish the frame.
        SDL_RenderReadPixels(app.painter()->renderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        calls = app.painter()->drawCalls();
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["draw_calls"] = calls;
    state.counters["ms_per_frame"] = state.iterations() ? totalMs / double(state.iterations()) : 0;
    state.SetLabel(app.screen()->rendererName());
}

void BM_AtlasScene_OpenGL(benchmark::State& s) {
    sceneFrame(s, RendererKind::OpenGL);
}
void BM_AtlasScene_Software(benchmark::State& s) {
    sceneFrame(s, RendererKind::Software);
}

}  // namespace

// Wall-clock time is used because the renderer may work on other threads, which the CPU time of
// the calling thread would miss.
BENCHMARK(BM_AtlasScene_OpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AtlasScene_Software)->Unit(benchmark::kMillisecond)->UseRealTime();
