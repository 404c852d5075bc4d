#pragma once
#include <optional>

// The accepted swaps of one play, by which the spawn quotas count time. One instance per play,
// owned by the board model; `instance` names it while it lives.
class MovesCounterHelper {
  public:
    // The barrel whose fuse has run out: its code and cell.
    struct EndGameCounter {
        int code;
        int i;
        int j;
        bool operator==(const EndGameCounter&) const = default;
    };

    MovesCounterHelper();
    ~MovesCounterHelper();
    MovesCounterHelper(const MovesCounterHelper&) = delete;
    MovesCounterHelper& operator=(const MovesCounterHelper&) = delete;

    static MovesCounterHelper* instance() { return _instance; }
    // movesCount of the running play, 0 when none runs.
    static int currentMovesCount() { return _instance ? _instance->_movesCount : 0; }

    int movesCount() const { return _movesCount; }
    void setMovesCount(int n) { _movesCount = n; }
    const std::optional<EndGameCounter>& endGameCounter() const { return _endGameCounter; }
    void setEndGameCounter(std::optional<EndGameCounter> c) { _endGameCounter = c; }

    // Drops endGameCounter and clears instance.
    void destroy();

  private:
    static inline MovesCounterHelper* _instance = nullptr;
    int _movesCount = 0;
    std::optional<EndGameCounter> _endGameCounter;
};
