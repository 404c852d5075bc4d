// bench-lib: m3game
// bench-uses: test-support
// Frames of the whole game on the built data pack at 1280x720, on the OpenGL renderer
// (SDL_VIDEODRIVER=offscreen gives EGL on llvmpipe) and on the software one: the level screen of a
// 9x9 level while a strip's blast cascades, and the lobby's map while a finger scrolls it. One
// iteration is one frame: the game's step (tweens, the turn, the views) and the draw of the stage,
// up to the renderer having finished it. BENCH_SNAPSHOTS=<folder> saves a frame of each case there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "UI/elements/PlayNowButton.h"
#include "logicGame/MainGame.h"
#include "logicGame/data/GameData.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "logicGame/view/FieldPanel.h"
#include "logicGame/view/PossibleSwap.h"
#include "support/GameFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// The game fixture of the screen tests, run outside a test: its set-up and reset of the process's
// state, on the shipped level set.
class Game : public GameFixture {
  public:
    explicit Game(platform::RendererKind kind) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        SetUp();
        platform::Files::clearRedirects();
        if (!packBuilt()) {
            _error = "no data pack built at " + pack().string();
            return;
        }
        LocalConnection::saveData(LocalConnection::LOCAL_LANGUAGE, "en");
        platform::Files::setAppDir(pack());
        driver.emplace(platform::TestDriver::Options{.width = 1280, .height = 720, .renderer = kind});
        if (!driver->app().hasScreen() ||
            (kind == platform::RendererKind::OpenGL && driver->app().screen()->software())) {
            _error = "no renderer of that kind here";
            return;
        }
        game = std::make_unique<Match3>(driver->app());
        if (!reachMenu()) {
            _error = "the menu never showed";
            return;
        }
        driver->tap(Menu::instance()->playButton());
        if (!stepUntil([] { return MainView::instance()->isScreenLobby(); }, 600)) {
            _error = "the lobby never showed";
            return;
        }
        driver->stepFrames(120);  // the transition loader fades out
    }
    ~Game() override { TearDown(); }
    void TestBody() override {}
    using GameFixture::packLevel;
    using GameFixture::stepUntil;
    using GameFixture::view;

    const std::string& error() const { return _error; }
    void fail(std::string why) { _error = std::move(why); }
    platform::TestDriver& d() { return *driver; }
    std::string renderer() { return driver->app().screen()->rendererName(); }

    // One frame: a step of the game, then the stage drawn and the renderer waited for.
    struct Frame {
        double stepMs, drawMs, cpuMs;
        int drawCalls;
    };
    Frame frame() {
        const double cpuStart = processCpuMs();
        const auto start = Clock::now();
        driver->stepFrames(1);
        const auto stepped = Clock::now();
        platform::Painter& painter = *driver->app().painter();
        painter.renderFrame(driver->stage());
        // Reading a pixel waits for the renderer to finish the frame.
        uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(painter.renderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        const auto drawn = Clock::now();
        return {std::chrono::duration<double, std::milli>(stepped - start).count(),
                std::chrono::duration<double, std::milli>(drawn - stepped).count(), processCpuMs() - cpuStart,
                painter.drawCalls()};
    }
    void snapshot(const std::string& name) {
        if (const char* dir = std::getenv("BENCH_SNAPSHOTS"))
            driver->snapshot(std::string(dir) + "/" + name + ".png");
    }

  private:
    // The CPU time of every thread of the process, the renderer's own included: on a loaded machine
    // the renderer's threads wait for cores, and this stays what the frame costs.
    static double processCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }

    std::string _error;
};

// The figures of the frames a case timed.
struct Tally {
    double stepMs = 0, drawMs = 0, cpuMs = 0;
    long calls = 0;
    int maxCalls = 0;
    long frames = 0;
    void add(const Game::Frame& f) {
        stepMs += f.stepMs, drawMs += f.drawMs, cpuMs += f.cpuMs, calls += f.drawCalls, ++frames;
        maxCalls = std::max(maxCalls, f.drawCalls);
    }
    void report(benchmark::State& state, Game& game) const {
        const double n = double(std::max(1L, frames));
        state.counters["ms_per_frame"] = (stepMs + drawMs) / n;
        state.counters["draw_ms"] = drawMs / n;
        state.counters["cpu_ms_per_frame"] = cpuMs / n;
        state.counters["draw_calls"] = double(calls) / n;
        state.counters["draw_calls_max"] = maxCalls;
        state.SetLabel(game.renderer());
    }
};

constexpr int LEVEL = 2;  // 9x9, six colours, moves

bool waitingForSwap() {
    MainGame* level = MainGame::instance();
    FieldPanel* board = FieldPanel::instance();
    return level && board && level->controller() && level->controller()->gameIsWait() && board->active() &&
           !board->playingFall();
}

// A run completed by a swap whose moving piece is first made a strip: its blast clears a row and the
// pieces above fall into the gap, which is a cascade's work. False when the board offers no run.
bool swapAStrip() {
    MainGame& level = *MainGame::instance();
    GameData& model = *level.model();
    if (level.moves() < 5) level.addMoves(20);  // the level never runs out while it is measured
    const std::optional<Swap> swap = firstRunSwap(model);
    if (!swap || model.updateSpeckToBomb(swap->first, StaticData::SPEAK_KIND_STRIP_H) < 0) return false;
    FieldPanel::instance()->usersEvents().dispatch(UsersEvent::CHANGE_POSITION,
                                                   UsersEvent::changePosition(swap->first, swap->second));
    return true;
}

// The first frames of a screen upload its pictures; a warm-up of this many frames draws them before
// any is timed.
constexpr int WARM_UP_FRAMES = 120;

// Times the frames that next() draws, after the warm-up, one per iteration, until the state is done
// or next() has none (the game's error says why), and saves the tenth as a snapshot.
void timeFrames(benchmark::State& state, Game& game, const std::function<std::optional<Game::Frame>()>& next,
                const std::string& snapshot) {
    for (int i = 0; i < WARM_UP_FRAMES && game.error().empty(); ++i) next();
    Tally tally;
    for (auto _ : state) {
        const std::optional<Game::Frame> f = next();
        if (!f) break;
        tally.add(*f);
        state.SetIterationTime((f->stepMs + f->drawMs) / 1000);
        if (tally.frames == 10) game.snapshot(snapshot + "_" + game.renderer());
    }
    if (!game.error().empty()) state.SkipWithError(game.error().c_str());
    tally.report(state, game);
}

void levelFrame(benchmark::State& state, platform::RendererKind kind) {
    Game game(kind);
    if (game.error().empty()) {
        game.view().startUserLevel(Game::packLevel(LEVEL), 0);
        // The pre-start window opens a second after the level is built, and play begins once it has gone.
        const bool opened = game.stepUntil([] { return WindowHelper::getActiveWindow() != nullptr; }, 300);
        if (!opened ||
            !game.stepUntil([] { return !WindowHelper::getActiveWindow() && waitingForSwap(); }, 900))
            game.fail("level " + std::to_string(LEVEL) + " never took a swap");
    }
    // Frames are drawn only while a turn runs: the frame that would wait for the player starts the
    // next strip's swap instead.
    auto turnFrame = [&]() -> std::optional<Game::Frame> {
        if (waitingForSwap() && !swapAStrip()) game.fail("no run left on the board");
        if (!game.error().empty()) return std::nullopt;
        const Game::Frame f = game.frame();
        if (!MainGame::instance()) game.fail("the level ended while it was measured");
        return f;
    };
    timeFrames(state, game, turnFrame, "level_frame");
}

// A finger drags the map up and down at 8 pixels a frame, turning back where the map stops.
void mapScroll(benchmark::State& state, platform::RendererKind kind) {
    Game game(kind);
    Map* map = game.error().empty() ? Map::instance() : nullptr;
    if (game.error().empty() && !map) game.fail("no map in the lobby");
    platform::Point finger{640, 360};
    if (map && !map->bounds(nullptr).contains(finger))
        game.fail("the map is not under the middle of the screen");
    if (game.error().empty()) {
        game.d().press(finger);
        game.d().stepFrames(1);
    }
    float step = 8;
    int still = 0;
    auto scrollFrame = [&]() -> std::optional<Game::Frame> {
        if (!game.error().empty()) return std::nullopt;
        const float before = map->y();
        finger.y = std::clamp(finger.y + step, 40.f, 680.f);
        game.d().move(finger);
        const Game::Frame f = game.frame();
        if (map->y() != before && finger.y > 40 && finger.y < 680) {
            still = 0;
        } else {
            step = -step;
            if (++still > 4) game.fail("the map does not move under the finger");
        }
        return f;
    };
    timeFrames(state, game, scrollFrame, "map_scroll");
    if (game.error().empty()) game.d().release(finger);
}

void BM_LevelCascade_OpenGL(benchmark::State& s) {
    levelFrame(s, platform::RendererKind::OpenGL);
}
void BM_LevelCascade_Software(benchmark::State& s) {
    levelFrame(s, platform::RendererKind::Software);
}
void BM_MapScroll_OpenGL(benchmark::State& s) {
    mapScroll(s, platform::RendererKind::OpenGL);
}
void BM_MapScroll_Software(benchmark::State& s) {
    mapScroll(s, platform::RendererKind::Software);
}

}  // namespace

BENCHMARK(BM_LevelCascade_OpenGL)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_LevelCascade_Software)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_MapScroll_OpenGL)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_MapScroll_Software)->Unit(benchmark::kMillisecond)->UseManualTime();
