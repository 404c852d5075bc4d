// bench-lib: m3board
// Resolved swaps on a 9 x 9 board: the swap, every resolution step of its cascade with blasts and
// prism packs, the falls and the refills, up to the end of the move. The turn controller and the
// board view are played by a small driver that runs each state the model names at once and plays
// prism packs inside their event. Only the move is timed: finding a swap to make, and a new board
// when none is left, are not.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppLog.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/helpers/SpawnQuotas.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "platform/core/Calls.h"
#include "platform/core/Random.h"

namespace {

constexpr int SIDE = 9;

std::shared_ptr<nlohmann::json> levelRecord() {
    nlohmann::json tileMap = nlohmann::json::array();
    for (int i = 0; i < SIDE; ++i) {
        nlohmann::json row = nlohmann::json::array();
        for (int j = 0; j < SIDE; ++j)
            row.push_back({i == 0 ? StaticData::CELL_SPAWN : StaticData::CELL_PLAIN});
        tileMap.push_back(row);
    }
    return std::make_shared<nlohmann::json>(nlohmann::json{{"id", 1},
                                                           {"episode", 1},
                                                           {"tile_map", tileMap},
                                                           {"number_of_colours", 5},
                                                           {"random_seed", {1, 2, 3, 1, 2, 3}},
                                                           {"move_limit", 20},
                                                           {"score_targets", {1000, 2000, 3000}}});
}

// One play: the model and a driver standing in for the controller and the board view.
class Play {
  public:
    Play() {
        platform::Clocks::reset();
        _level = LevelInfoData::load(levelRecord(), 0).level;
        _game = std::make_unique<GameData>(*_level);
        GameData& g = *_game;
        _subs.push_back(g.logicEvents().add(LogicGameEvent::CHANGE_STATE, [this](const LogicGameEvent& e) {
            _states.push_back({e.data(), e.idCell1(), e.idCell2()});
        }));
        _subs.push_back(g.fieldEvents().add(FieldEvent::EVENT_PRISMA_ACTIVATE, [](const FieldEvent& e) {
            if (!e.isPrismPack()) return;
            const FieldEvent::Data& d = e.data();
            for (const DeletedInfo& r : d.cells) d.removeFn(r);
            d.callback();
        }));
    }
    ~Play() {
        _subs.clear();
        _game.reset();
        LevelInfoData::resetInstance();
        SpawnQuotas::destroyAll();
        platform::Clocks::reset();
    }

    // A swap that the model accepts, searched from a moving start; false when the board has none.
    bool findSwap(int& a, int& b) {
        const GameData& g = *_game;
        for (int k = 0; k < SIDE * SIDE; ++k) {
            const int n = (_start + k) % (SIDE * SIDE);
            const int i = n / SIDE, j = n % SIDE;
            if (g.mapCode(i, j) <= 0) continue;
            if (j + 1 < SIDE && g.mapCode(i, j + 1) > 0 && g.isChangePlace(i, j, i, j + 1)) {
                a = n, b = n + 1;
            } else if (i + 1 < SIDE && g.mapCode(i + 1, j) > 0 && g.isChangePlace(i, j, i + 1, j)) {
                a = n, b = n + SIDE;
            } else {
                continue;
            }
            _start = n + 7;
            return true;
        }
        return false;
    }

    // The swap and its whole cascade; false when the model refused it.
    bool move(int a, int b) {
        GameData& g = *_game;
        CellData::reset();
        if (!g.changePlace(a, b)) return false;
        platform::CallQueue& clock = platform::Clocks::manualGlobal();
        for (;;) {
            if (_states.empty()) {
                if (clock.pendingCount() == 0) return true;
                clock.advance(1.0);  // the model's delay before it names the fall
                continue;
            }
            const State s = _states.front();
            _states.pop_front();
            switch (s.state) {
                case GameControllerMath3::stCHANGE: {
                    CellData::reset();
                    const int cells[] = {s.cell1, s.cell2};
                    g.deleteGroupsCollection(cells);
                    ++steps;
                    break;
                }
                case GameControllerMath3::stDOWN:
                case GameControllerMath3::stEND_DELETE:
                    // The view has played the fall.
                    g.allTracks.clear();
                    CellData::reset();
                    if (g.hasActiveDynamites()) {
                        g.explodeDynamites();
                        if (!_states.empty() || clock.pendingCount()) break;
                    }
                    g.deleteGroupsCollection();
                    ++steps;
                    break;
                default:  // stNO_DELETE: the move is over
                    _states.clear();
                    return true;
            }
        }
    }

  private:
    struct State {
        int state, cell1, cell2;
    };
    std::shared_ptr<LevelInfoData> _level;
    std::unique_ptr<GameData> _game;
    std::vector<platform::Subscription> _subs;
    std::deque<State> _states;
    int _start = 0;

  public:
    int64_t steps = 0;  // resolution steps run
};

void BM_ResolvedSwap(benchmark::State& state) {
    platform::Random::Scope scope(std::make_shared<platform::SeededRandom>(11));
    auto play = std::make_unique<Play>();
    int64_t moves = 0, steps = 0, boards = 1;
    for (auto _ : state) {
        int a = 0, b = 0;
        while (!play->findSwap(a, b)) {
            steps += play->steps;
            play = std::make_unique<Play>();
            ++boards;
        }
        const auto t0 = std::chrono::steady_clock::now();
        const bool done = play->move(a, b);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        moves += done;
        // The in-memory log would otherwise grow with every move of the run.
        if ((moves & 1023) == 0) AppLog::clear();
    }
    steps += play->steps;
    state.SetItemsProcessed(moves);
    state.counters["steps_per_move"] = static_cast<double>(steps) / static_cast<double>(moves);
    state.counters["moves_per_board"] = static_cast<double>(moves) / static_cast<double>(boards);
}
BENCHMARK(BM_ResolvedSwap)->UseManualTime();

}  // namespace
