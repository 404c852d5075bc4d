#pragma once
// The yardstick of the turn benchmark: a 9 x 9 board of six colours with no rules beyond the bare
// game (a swap that makes a line of three, removal of every line, falls, refills from the top,
// cascades, and the scan for the next possible moves), written plainly, with no specials, layers
// or events. The game's board does far more per turn; the ratio of the two rates says how much
// that costs.
#include <array>
#include <cstdint>
#include <utility>

namespace bench {

class ReferenceBoard {
  public:
    static constexpr int SIZE = 9;
    static constexpr int COLOURS = 6;

    explicit ReferenceBoard(uint64_t seed) : _rng(seed * 0x9e3779b97f4a7c15ull + 1) {
        deal();
        scanMoves();
    }

    // Plays one of the possible moves, drawn at random, with its cascades, and scans for the next
    // ones; a board left without a move is dealt anew. Answers the cells removed.
    int playRandomMove() {
        const Move m = _moves[static_cast<size_t>(draw(_moveCount))];
        std::swap(_cells[m.a], _cells[m.b]);
        int removed = 0;
        while (const int n = removeRuns()) {
            removed += n;
            fall();
        }
        scanMoves();
        while (_moveCount == 0) {
            deal();
            scanMoves();
        }
        return removed;
    }

    int possibleMoves() const { return _moveCount; }

  private:
    static constexpr int CELLS = SIZE * SIZE;
    struct Move {
        uint8_t a, b;
    };

    int draw(int n) {
        // xorshift64*: a draw is a handful of instructions, as in any game's own generator.
        _rng ^= _rng >> 12;
        _rng ^= _rng << 25;
        _rng ^= _rng >> 27;
        return static_cast<int>(((_rng * 0x2545f4914f6cdd1dull) >> 33) % static_cast<uint64_t>(n));
    }
    uint8_t colourAt(int i, int j) const { return _cells[static_cast<size_t>(i * SIZE + j)]; }

    // A fresh board without a line of three.
    void deal() {
        for (int i = 0; i < SIZE; ++i)
            for (int j = 0; j < SIZE; ++j) {
                uint8_t c;
                do c = static_cast<uint8_t>(1 + draw(COLOURS));
                while ((j >= 2 && colourAt(i, j - 1) == c && colourAt(i, j - 2) == c) ||
                       (i >= 2 && colourAt(i - 1, j) == c && colourAt(i - 2, j) == c));
                _cells[static_cast<size_t>(i * SIZE + j)] = c;
            }
    }

    // Whether the piece at (i, j) stands in a line of three or more.
    bool inRun(int i, int j) const {
        const uint8_t c = colourAt(i, j);
        int h = 1;
        for (int k = j - 1; k >= 0 && colourAt(i, k) == c; --k) ++h;
        for (int k = j + 1; k < SIZE && colourAt(i, k) == c; ++k) ++h;
        if (h >= 3) return true;
        int v = 1;
        for (int k = i - 1; k >= 0 && colourAt(k, j) == c; --k) ++v;
        for (int k = i + 1; k < SIZE && colourAt(k, j) == c; ++k) ++v;
        return v >= 3;
    }

    // Empties every cell of every line of three or more; answers how many.
    int removeRuns() {
        std::array<bool, CELLS> hit{};
        for (int i = 0; i < SIZE; ++i)
            for (int j = 0; j < SIZE; ++j) {
                const int p = i * SIZE + j;
                const uint8_t c = _cells[static_cast<size_t>(p)];
                if (j + 2 < SIZE && colourAt(i, j + 1) == c && colourAt(i, j + 2) == c)
                    hit[static_cast<size_t>(p)] = hit[static_cast<size_t>(p + 1)] =
                        hit[static_cast<size_t>(p + 2)] = true;
                if (i + 2 < SIZE && colourAt(i + 1, j) == c && colourAt(i + 2, j) == c)
                    hit[static_cast<size_t>(p)] = hit[static_cast<size_t>(p + SIZE)] =
                        hit[static_cast<size_t>(p + 2 * SIZE)] = true;
            }
        int n = 0;
        for (int p = 0; p < CELLS; ++p)
            if (hit[static_cast<size_t>(p)]) {
                _cells[static_cast<size_t>(p)] = 0;
                ++n;
            }
        return n;
    }

    // Pieces fall into the empty cells below them; new ones come in from the top.
    void fall() {
        for (int j = 0; j < SIZE; ++j) {
            int to = SIZE - 1;
            for (int i = SIZE - 1; i >= 0; --i)
                if (const uint8_t c = colourAt(i, j)) _cells[static_cast<size_t>(to-- * SIZE + j)] = c;
            for (; to >= 0; --to)
                _cells[static_cast<size_t>(to * SIZE + j)] = static_cast<uint8_t>(1 + draw(COLOURS));
        }
    }

    // Every swap of two neighbours that makes a line, by trying it.
    void scanMoves() {
        _moveCount = 0;
        auto tryMove = [this](int i1, int j1, int i2, int j2) {
            const size_t a = static_cast<size_t>(i1 * SIZE + j1);
            const size_t b = static_cast<size_t>(i2 * SIZE + j2);
            if (_cells[a] == _cells[b]) return;
            std::swap(_cells[a], _cells[b]);
            if (inRun(i1, j1) || inRun(i2, j2))
                _moves[static_cast<size_t>(_moveCount++)] = {static_cast<uint8_t>(a),
                                                             static_cast<uint8_t>(b)};
            std::swap(_cells[a], _cells[b]);
        };
        for (int i = 0; i < SIZE; ++i)
            for (int j = 0; j < SIZE; ++j) {
                if (j + 1 < SIZE) tryMove(i, j, i, j + 1);
                if (i + 1 < SIZE) tryMove(i, j, i + 1, j);
            }
    }

    std::array<uint8_t, CELLS> _cells{};
    std::array<Move, 2 * CELLS> _moves{};
    int _moveCount = 0;
    uint64_t _rng;
};

}  // namespace bench
