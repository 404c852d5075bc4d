#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Calls.h"
#include "platform/core/Random.h"

class GameControllerMath3;
class CellData;
class GameData;
class HeadlessBoardView;
class HeadlessLevelScreen;
class LevelInfoData;

// One level played without a screen by a bot, from the start to its result or to a number of
// turns. Every wait runs on one virtual clock that stands for both the runtime and the global
// clock, so a play takes no real time, and every draw comes from one seeded source, so a seed
// replays the same play. While it lives it installs that clock and that source, and puts the
// earlier ones back when it goes; one play at a time.
class HeadlessPlay {
  public:
    enum class Bot {
        Random,  // the possible move the board hints at, drawn at random (runs first)
        First,   // the first possible move in the model's order
    };
    struct Options {
        int turns = 30;
        Bot bot = Bot::Random;
        // The player looks at the board this long before each swap; a timed level's clock runs meanwhile.
        int thinkMs = 1000;
        // Keep the game's log lines (otherwise they are dropped after every turn).
        bool keepLog = false;
        // Keep the board's codes with every turn.
        bool recordBoards = true;
        // Swaps (two cell numbers each) played first, in this order, whatever the bot would choose;
        // the bot takes over after the last. A swap the board refuses still takes its turn.
        std::vector<std::pair<int, int>> swaps = {};
    };
    // A level has at most three main targets: they are kept in place, with no allocation per turn.
    struct Targets {
        std::array<std::pair<int, int>, 3> items{};
        size_t count = 0;
        const std::pair<int, int>* begin() const { return items.data(); }
        const std::pair<int, int>* end() const { return items.data() + count; }
        size_t size() const { return count; }
    };
    // One swap of the bot and what it led to.
    struct Turn {
        int number = 0;
        int cell1 = -1;
        int cell2 = -1;
        bool accepted = false;
        int score = 0;
        int moves = 0;
        Targets targets;                      // per main target: count shown, need
        std::vector<std::vector<int>> codes;  // the code map of the board
        // Why the board could not take a swap it was never offered: cells off the board or apart.
        std::string refusal;
    };

    // A record that cannot be set up gives a play that is not ok(), with the reason in error().
    HeadlessPlay(std::shared_ptr<nlohmann::json> record, uint64_t seed, Options options);
    ~HeadlessPlay();
    HeadlessPlay(const HeadlessPlay&) = delete;
    HeadlessPlay& operator=(const HeadlessPlay&) = delete;

    bool ok() const { return _model != nullptr; }
    const std::string& error() const { return _error; }

    using AfterTurn = std::function<void(const HeadlessPlay&, const Turn&)>;
    // Plays until the level's result or the last turn; `afterTurn` runs after every turn.
    void run(const AfterTurn& afterTurn = {});
    // Or step by step: the level starts, then each step plays one turn while the play goes on.
    void start();
    bool step(const AfterTurn& afterTurn = {});
    bool over() const;

    // "win", a lose status, "unfinished" when the turns ran out first, or "stalled" when the play
    // stopped with nothing left to wait for.
    std::string result() const;
    const std::vector<Turn>& turns() const { return _turns; }
    int acceptedSwaps() const;
    int score() const;
    int stars() const;
    nlohmann::json transcript() const;
    // The transcript as text: the play's head, then one line per turn.
    std::string transcriptText() const;

    GameData& model() { return *_model; }
    const GameData& model() const { return *_model; }
    HeadlessBoardView& view() { return *_view; }
    HeadlessLevelScreen& screen() { return *_screen; }
    platform::CallQueue& clock() { return _clock; }

  private:
    struct Swap {
        int cell1, cell2;
    };
    // The swap that plays a possible move, if it names one.
    std::optional<Swap> swapOf(const std::vector<CellData*>& move) const;
    std::optional<Swap> pickSwap();
    bool readyForPlayer() const;
    // Runs the clock until the board waits for the player or the level is decided.
    void settle();
    // Runs the clock for this long, or until the level is decided.
    void runFor(int64_t micros);
    Turn snapshot(int number, Swap swap, bool accepted) const;
    // Why the swap cannot be a move on this board, or "".
    std::string refusalOf(Swap swap) const;
    std::vector<std::vector<int>> codes() const;

    Options _options;
    uint64_t _seed;
    std::string _error;
    bool _stalled = false;
    bool _started = false;
    // The clock and the random source outlive everything built on them.
    platform::CallQueue _clock;
    platform::Random::Scope _random;
    std::shared_ptr<nlohmann::json> _record;
    platform::CallQueue* _previousRuntime;
    platform::DelayedCalls* _previousGlobal;
    std::shared_ptr<LevelInfoData> _level;
    std::unique_ptr<GameData> _model;
    std::unique_ptr<HeadlessBoardView> _view;
    std::unique_ptr<HeadlessLevelScreen> _screen;
    std::unique_ptr<GameControllerMath3> _controller;
    std::vector<std::vector<int>> _startCodes;
    std::vector<Turn> _turns;
    size_t _scripted = 0;  // the scripted swaps played so far
    bool _logWasKept;
    std::vector<CellData*> _hinted;  // the hinted move's cells, kept for the buffer
};
