#include <algorithm>
#include <bit>
#include <cstring>

#include <nlohmann/json.hpp>

#include "AppLog.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/businessLogic/GenerateLevels.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "platform/core/Random.h"

// Possible moves for the hint and the reshuffle of a board without one.

namespace {

constexpr int SIDE = 5;
constexpr int CENTRE_BIT = 2 * SIDE + 2;

// Window bits where a run of three can start: columns 0..2 of every row for a row, rows 0..2 of
// every column for a column.
constexpr uint32_t rowStarts() {
    uint32_t m = 0;
    for (int r = 0; r < SIDE; ++r) m |= 0x7u << (r * SIDE);
    return m;
}
constexpr uint32_t ROW_STARTS = rowStarts();
constexpr uint32_t COLUMN_STARTS = (1u << (3 * SIDE)) - 1;
constexpr uint32_t column(int c) {
    return (1u << c) | (1u << (c + SIDE)) | (1u << (c + 2 * SIDE));
}

constexpr uint64_t BYTES = 0x0101010101010101ull;
constexpr uint64_t KEY_COLOUR = 0x0f;  // the colour bits of a move key

// Bit k set when byte k of the eight at p has the colour of every byte of refs, for k < 5. The keys'
// colours are below 0x10, so adding 0x7f to a byte never carries into the next one.
uint32_t sameColourBits(const uint8_t* p, uint64_t refs) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    w = (w & (KEY_COLOUR * BYTES)) ^ refs;
    const uint64_t zero = ~(w + 0x7f * BYTES) & (0x80 * BYTES);
    // Gathers the top bit of every byte into the top byte, byte k to bit k.
    return static_cast<uint32_t>(((zero >> 7) * 0x0102040810204080ull) >> 56) & 0x1f;
}

bool realCode(int code) {
    return code > 0;
}

nlohmann::json cellsJson(const std::vector<StaticData::CellIJ>& cells) {
    nlohmann::json out = nlohmann::json::array();
    for (const StaticData::CellIJ& c : cells) out.push_back({{"i", c.i}, {"j", c.j}});
    return out;
}

}  // namespace

// ---- Possible moves -------------------------------------------------------------------------------

GameData::CodeMoveKey GameData::codeMoveKey(int code) {
    CodeMoveKey out;
    const bool rolling = isTrolley(code) || isSand(code);
    if (!rolling && !isDynamit(code)) out.colour = static_cast<uint8_t>(SpeckCodes::color(code) & MK_COLOUR);
    if (!rolling) out.free |= MK_MOVER | MK_PRISM_PARTNER;
    const int kind = SpeckCodes::kind(code);
    if (kind == StaticData::SPEAK_KIND_BOMB || kind == StaticData::SPEAK_KIND_STRIP_H ||
        kind == StaticData::SPEAK_KIND_STRIP_V)
        out.free |= MK_BOMB;
    if (isPrism(code)) out.free |= MK_PRISM;
    return out;
}

const std::array<GameData::CodeMoveKey, GameData::CODE_MOVE_KEYS_SIZE> GameData::CODE_MOVE_KEYS = [] {
    std::array<CodeMoveKey, CODE_MOVE_KEYS_SIZE> table{};
    for (size_t code = 0; code < table.size(); ++code) table[code] = codeMoveKey(static_cast<int>(code));
    return table;
}();

void GameData::fillMoveKeys() {
    // The window search reads eight keys at a time from a window's left column: the last rows read
    // up to three bytes past the border.
    std::swap(_lastMoveKeys, _moveKeys);
    _moveKeys.assign(static_cast<size_t>(moveStride() * (_rows + 2 * MOVE_BORDER) + 8), 0);
    for (int i = 0; i < _rows; ++i) {
        const int* codes = &_map[mapIndex(i, 0)];
        const CellData* cells = &_fieldOfCells[cellIndex(i, 0)];
        uint8_t* keys = &_moveKeys[moveIndex(i, 0)];
        for (int j = 0; j < _cols; ++j) {
            const int code = codes[j];
            if (!realCode(code)) continue;
            const CellData& cell = cells[j];
            const CodeMoveKey byCode =
                code < CODE_MOVE_KEYS_SIZE ? CODE_MOVE_KEYS[static_cast<size_t>(code)] : codeMoveKey(code);
            const bool stopper = cell.isStopper();
            // A stapled piece stays in a run; a piece under ice does not. A piece held by a layer
            // neither moves nor goes off, nor does the piece of a cell that has lost its record
            // (canCellMove).
            uint8_t key = !stopper || cell.isStaples() ? byCode.colour : 0;
            if (!stopper) key |= cell.speckId >= 0 ? byCode.free : byCode.free & ~MK_MOVER;
            keys[j] = key;
        }
    }
    // Three of a colour in a row or a column, read as bits: the answer is seldom yes, and a branch
    // per position would mostly be mispredicted.
    bool standing = false;
    const int stride = moveStride();
    for (int i = 0; i < _rows; ++i) {
        const uint8_t* row = &_moveKeys[moveIndex(i, 0)];
        for (int j = 0; j < _cols; ++j) {
            const int c = row[j] & MK_COLOUR;
            auto same = [&](int offset) { return (row[j + offset] & MK_COLOUR) == c; };
            standing |= (c != 0) & ((same(1) & same(2)) | (same(stride) & same(2 * stride)));
        }
    }
    _lineStanding = standing;
}

std::array<uint16_t, 4> GameData::lineColours(int i, int j) const {
    auto bit = [&](int di, int dj) -> uint16_t {
        const int c = _moveKeys[moveIndex(i + di, j + dj)] & MK_COLOUR;
        return c ? static_cast<uint16_t>(1u << c) : uint16_t{0};
    };
    const uint16_t l1 = bit(0, -1), r1 = bit(0, 1), u1 = bit(-1, 0), d1 = bit(1, 0);
    const uint16_t ll = l1 & bit(0, -2), lr = l1 & r1, rr = r1 & bit(0, 2);
    const uint16_t uu = u1 & bit(-2, 0), ud = u1 & d1, dd = d1 & bit(2, 0);
    // In the order of listSmallIndex: up, down, right, left.
    return {static_cast<uint16_t>(ll | lr | rr | dd), static_cast<uint16_t>(ll | lr | rr | uu),
            static_cast<uint16_t>(ll | uu | ud | dd), static_cast<uint16_t>(rr | uu | ud | dd)};
}

GameData::RowBits GameData::staleCells() const {
    RowBits stale{};
    if (_lastMoveKeys.size() != _moveKeys.size()) {
        stale.fill((1u << _cols) - 1);
        return stale;
    }
    for (int i = 0; i < _rows; ++i) {
        const uint8_t* keys = &_moveKeys[moveIndex(i, 0)];
        const uint8_t* last = &_lastMoveKeys[moveIndex(i, 0)];
        uint32_t changed = 0;
        for (int j = 0; j < _cols; ++j)
            if (keys[j] != last[j]) changed |= 1u << j;
        if (!changed) continue;
        const uint32_t near = changed | changed << 1 | changed << 2 | changed >> 1 | changed >> 2;
        for (int r = std::max(0, i - 2); r <= std::min(_rows - 1, i + 2); ++r)
            stale[static_cast<size_t>(r)] |= near;
    }
    return stale;
}

void GameData::findPossibleMoves() {
    _runMoves.clear();
    _bombPairs.clear();
    _prismMoves.clear();
    if (_rows <= 0 || _cols <= 0) return;
    fillMoveKeys();
    // The runs from a cell follow from nothing but the keys in the 5 x 5 square around it: the
    // window search reads no others, and lineUpDirections only spares it searches that would find
    // nothing. A turn changes a part of the board, so a cell whose square holds the same keys as at
    // the last scan keeps the runs that scan had, or the one before it if the square did not change
    // then either, back to the scan that searched it. The pair and prism moves read only two keys
    // each and are found again every time.
    _cellRuns.resize(static_cast<size_t>(_rows * _cols));
    const RowBits stale = staleCells();
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _cols; ++j) {
            const uint8_t key = _moveKeys[moveIndex(i, j)];
            CellRuns& runs = _cellRuns[cellIndex(i, j)];
            if (stale[static_cast<size_t>(i)] >> j & 1u) {
                runs.count = 0;
                for (uint32_t ds = lineUpDirections(i, j); ds; ds &= ds - 1) {
                    const auto [di, dj] = listSmallIndex[static_cast<size_t>(std::countr_zero(ds))];
                    if (const FoundMove run = getCombination(i, j, i + di, j + dj); run.size)
                        runs.moves[runs.count++] = run;
                }
            }
            _runMoves.insert(_runMoves.end(), runs.moves.begin(), runs.moves.begin() + runs.count);
            if (!(key & (MK_BOMB | MK_PRISM))) continue;
            for (const auto& [di, dj] : listSmallIndex) {
                const uint8_t other = _moveKeys[moveIndex(i + di, j + dj)];
                if (key & other & MK_BOMB)
                    _bombPairs.push_back({{getCell(i, j), getCell(i + di, j + dj)}, 2});
                if ((key & MK_PRISM) && (other & MK_PRISM_PARTNER))
                    _prismMoves.push_back({{getCell(i, j), getCell(i + di, j + dj)}, 2});
            }
        }
    }
}

uint32_t GameData::lineUpDirections(int i, int j) const {
    const uint8_t* at = &_moveKeys[moveIndex(i, j)];
    const uint8_t key = *at;
    if (!(key & MK_MOVER)) return 0;
    const int stride = moveStride();
    // In the order of listSmallIndex: up, down, right, left.
    const std::array<uint8_t, 4> partners{at[-stride], at[stride], at[1], at[-1]};
    uint32_t out = 0;
    if (_lineStanding) {
        // With a line standing the window search alone can tell.
        for (size_t d = 0; d < partners.size(); ++d)
            out |= static_cast<uint32_t>((partners[d] & MK_MOVER) != 0) << d;
        return out;
    }
    // Otherwise a line after the swap runs through the cell, in the colour that arrives there; two
    // pieces of one colour swapped change nothing. The tests are bitwise: their answers are not
    // to be guessed, and a branch on each would mostly be mispredicted.
    const std::array<uint16_t, 4> colours = lineColours(i, j);
    const int own = key & MK_COLOUR;
    for (size_t d = 0; d < partners.size(); ++d) {
        const int arriving = partners[d] & MK_COLOUR;
        const bool may = ((partners[d] & MK_MOVER) != 0) & (arriving != 0) & (arriving != own) &
                         ((colours[d] >> arriving & 1u) != 0);
        out |= static_cast<uint32_t>(may) << d;
    }
    return out;
}

GameData::PossibleCombinations GameData::getPossibleCombinations() {
    findPossibleMoves();
    auto lists = [](const std::vector<FoundMove>& found) {
        std::vector<CellList> out;
        for (const FoundMove& m : found) out.emplace_back(m.cells.begin(), m.cells.begin() + m.size);
        return out;
    };
    return {lists(_runMoves), lists(_bombPairs), lists(_prismMoves)};
}

GameData::CellList GameData::getRandomPossibleCombination() {
    CellList out;
    getRandomPossibleCombination(out);
    return out;
}

void GameData::getRandomPossibleCombination(CellList& out) {
    out.clear();
    findPossibleMoves();
    for (const std::vector<FoundMove>* moves : {&_runMoves, &_bombPairs, &_prismMoves}) {
        if (moves->empty()) continue;
        const int n = static_cast<int>(moves->size());
        const FoundMove& m = (*moves)[static_cast<size_t>(platform::Random::nextInt(n))];
        out.assign(m.cells.begin(), m.cells.begin() + m.size);
        return;
    }
}

GameData::FoundMove GameData::getCombination(int i1, int j1, int i2, int j2) {
    // Every position within two of the board has a key, so the neighbour (i2, j2) has one too.
    const size_t p1 = moveIndex(i1, j1);
    const size_t p2 = moveIndex(i2, j2);
    if (!(_moveKeys[p1] & MK_MOVER) || !(_moveKeys[p2] & MK_MOVER)) return {};

    // After the swap the first cell holds the second's piece, whose colour is the reference.
    const uint8_t ref = _moveKeys[p2] & MK_COLOUR;
    if (!ref) return {};
    const int stride = moveStride();
    const uint8_t* corner = &_moveKeys[p1 - static_cast<size_t>(2 * stride + 2)];
    static_assert(MK_COLOUR == KEY_COLOUR);
    const uint64_t refs = ref * BYTES;
    RunWindow window = 0;
    for (int r = 0; r < SIDE; ++r) window |= sameColourBits(corner + r * stride, refs) << (r * SIDE);
    // The swap: the reference at the first cell, the first cell's piece at the second.
    const int bit2 = (2 + i2 - i1) * SIDE + (2 + j2 - j1);
    window |= 1u << CENTRE_BIT;
    window &= ~(1u << bit2);
    window |= static_cast<RunWindow>((_moveKeys[p1] & MK_COLOUR) == ref) << bit2;
    return findCombinationFrom(window, i1, j1, i2, j2);
}

bool GameData::holdsLine(RunWindow window) {
    return (window & (window >> 1) & (window >> 2) & ROW_STARTS) ||
           (window & (window >> SIDE) & (window >> 2 * SIDE) & COLUMN_STARTS);
}

GameData::FoundMove GameData::findCombinationFrom(RunWindow window, int i, int j, int i2, int j2) {
    // Each line of the window is searched on its own, rows first, each from the left, then the
    // columns from the left, each from the top; the first three counting positions in a line win.
    int start = -1;
    int step = 0;
    if (const uint32_t rows = window & (window >> 1) & (window >> 2) & ROW_STARTS) {
        start = std::countr_zero(rows);
        step = 1;
    } else if (const uint32_t cols = window & (window >> SIDE) & (window >> 2 * SIDE) & COLUMN_STARTS) {
        for (int c = 0; c < SIDE && start < 0; ++c)
            if (const uint32_t inColumn = cols & column(c)) start = std::countr_zero(inColumn);
        step = SIDE;
    }
    if (start < 0) return {};

    FoundMove run{{}, 3};
    for (size_t k = 0; k < 3; ++k) {
        const int bit = start + static_cast<int>(k) * step;
        const int r = i - 2 + bit / SIDE;
        const int c = j - 2 + bit % SIDE;
        // The moving piece arrives at (i, j) from (i2, j2); the hint names the cell it leaves.
        run.cells[k] = r == i && c == j ? getCell(i2, j2) : getCell(r, c);
    }
    return run;
}

// ---- Reshuffle ------------------------------------------------------------------------------------

int GameData::remixColour() const {
    // The largest weight of the seed list names the colour, the first on equal weights.
    const std::vector<int>& seed = _levelInfo->randomSeed();
    auto largest = [&](size_t n) {
        return static_cast<size_t>(
            std::max_element(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(n)) - seed.begin());
    };
    if (seed.empty()) return StaticData::SPEAKS_LIST_TYPE[0];
    const size_t colours =
        std::clamp<size_t>(_levelInfo->numberOfColours(), 1, StaticData::SPEAKS_LIST_TYPE.size());
    size_t best = largest(seed.size());
    if (best >= colours) {
        // Planting a colour the level never makes would leave a board of strangers; the largest
        // weight among the level's own colours names it instead.
        best = largest(colours);
        AppLog::tr("[GameData] remix :: the largest seed weight lies beyond the level's colours; planting",
                   StaticData::SPEAKS_LIST_TYPE[best]);
    }
    return StaticData::SPEAKS_LIST_TYPE[best];
}

void GameData::remix() {
    RemixCells collected;
    collected.indexOf.assign(static_cast<size_t>(_rows * _cols), -1);
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _cols; ++j) {
            const int code = mapCode(i, j);
            const CellData& cell = _fieldOfCells[cellIndex(i, j)];
            if (!realCode(code) || SpeckCodes::kind(code) != StaticData::SPEAK_KIND_NORMAL) continue;
            if (cell.isStopper() && !cell.isStaples()) continue;
            // The generator fills only the cells it counts as live; a piece on any other would be
            // left with no code while its record still points at the cell. It keeps its colour.
            if (!generateLevel->isLiveCell(i, j)) {
                AppLog::tr("[GameData] remix :: the piece at", i, j, "stands on a cell taken for dead; kept");
                continue;
            }
            collected.indexOf[cellIndex(i, j)] = static_cast<int>(collected.cells.size());
            collected.cells.push_back({i, j});
            // The piece stays on its cell; only its colour is chosen anew.
            changeMaps(i, j, GenerateLevels::CELL_WAIT_SPECK);
        }
    }
    // The cell lists are written out only for a log that keeps them.
    if (AppLog::keeping()) AppLog::tr("[GameData] remix idxArr =", cellsJson(collected.cells).dump());

    const int colour = remixColour();
    AppLog::tr("[GameData] remix type =", colour);

    // A place whose swap cannot be made, or whose line holds a piece that never matches, leaves the
    // board without a move: a playable place comes first. Among places alike in that, one that
    // plants no line beside pieces of its colour (a run standing on a board at rest) is preferred,
    // and only without one does the first that fits serve.
    constexpr RemixDemands PREFERENCE[] = {{.playable = true, .clear = true},
                                           {.playable = true, .clear = false},
                                           {.playable = false, .clear = true},
                                           {.playable = false, .clear = false}};
    std::vector<RemixEntry> pattern;
    for (const RemixDemands& demands : PREFERENCE) {
        for (size_t k = 0; k < collected.cells.size() && pattern.empty(); ++k)
            pattern = getCells100(collected, k, colour, demands);
        if (pattern.empty()) continue;
        if (!demands.playable)
            AppLog::tr("[GameData] remix :: no place lets a swap complete a pattern; planting the first fit");
        break;
    }
    if (AppLog::keeping()) {
        std::vector<StaticData::CellIJ> patternCells;
        for (const RemixEntry& e : pattern)
            patternCells.push_back(e.collected >= 0 ? collected.cells[static_cast<size_t>(e.collected)]
                                                    : e.at);
        AppLog::tr("[GameData] remix cells100 =", cellsJson(patternCells).dump());
    }

    auto tell = [this](int i, int j) {
        if (SpeckData* s = speck(_fieldOfCells[cellIndex(i, j)].speckId)) s->remixType(mapCode(i, j));
    };
    std::vector<bool> planted(collected.cells.size(), false);
    for (const RemixEntry& e : pattern) {
        if (e.collected < 0) continue;  // a partner already of the colour keeps its piece
        const StaticData::CellIJ c = collected.cells[static_cast<size_t>(e.collected)];
        changeMaps(c.i, c.j, colour);
        tell(c.i, c.j);
        planted[static_cast<size_t>(e.collected)] = true;
    }
    // The generator's line-of-three rule sees the pattern and the cells refilled before.
    for (size_t k = 0; k < collected.cells.size(); ++k) {
        if (planted[k]) continue;
        const StaticData::CellIJ c = collected.cells[k];
        generateLevel->generateColorSimpleCell(c.i, c.j);
        updateMaps(c.i, c.j);
        tell(c.i, c.j);
    }
}

bool GameData::plantsARun(const std::vector<RemixEntry>& pattern, int colour) const {
    auto planted = [&](int i, int j) {
        return std::any_of(pattern.begin(), pattern.end(),
                           [&](const RemixEntry& e) { return e.at.i == i && e.at.j == j; });
    };
    // The other collected cells are empty now and get colours that complete no line of three.
    auto counts = [&](int i, int j) {
        return planted(i, j) || (sameColor(mapCode(i, j), colour) && !speckNotInvolved(i, j));
    };
    for (const RemixEntry& e : pattern) {
        if (e.collected < 0) continue;
        for (const auto& [di, dj] : {Offset{0, 1}, Offset{1, 0}}) {
            int length = 1;
            for (int s = 1; counts(e.at.i - s * di, e.at.j - s * dj); ++s) ++length;
            for (int s = 1; counts(e.at.i + s * di, e.at.j + s * dj); ++s) ++length;
            if (length >= 3) return true;
        }
    }
    return false;
}

bool GameData::remixSwapWorks(const std::vector<RemixEntry>& pattern, size_t mover, StaticData::CellIJ e,
                              int colour) const {
    // The move search's own rules: rolling pieces and pieces held by a layer are never swapped.
    auto swappable = [&](StaticData::CellIJ c) {
        const int code = mapCode(c.i, c.j);
        return !isTrolley(code) && !isSand(code) && canCellMove(c.i, c.j);
    };
    if (!swappable(e) || !swappable(pattern[mover].at)) return false;
    // A collected cell becomes a plain piece of the colour; a piece already standing counts only
    // when a run takes it in.
    return std::all_of(pattern.begin(), pattern.end(), [&](const RemixEntry& p) {
        if (p.collected >= 0) return true;
        const CellData* cell = getCell(p.at.i, p.at.j);
        return sameColor(mapCode(p.at.i, p.at.j), colour) && (!cell->isStopper() || cell->isStaples());
    });
}

std::vector<GameData::RemixEntry> GameData::getCells100(const RemixCells& collected, size_t k, int colour,
                                                        RemixDemands demands) const {
    const StaticData::CellIJ o = collected.cells[k];
    const CellData* origin = getCell(o.i, o.j);
    if (!origin || origin->isStaples()) return {};
    // A partner is a collected cell, which takes the colour, or a piece already of the colour.
    auto partner = [&](int i, int j) -> std::optional<RemixEntry> {
        if (const int idx = getEmptyCellInIdxArr(collected, i, j); idx >= 0) return RemixEntry{idx, {i, j}};
        const int code = mapCode(i, j);
        if (realCode(code) && SpeckCodes::color(code) == colour) return RemixEntry{-1, {i, j}};
        return std::nullopt;
    };
    for (const StaticData::Direction& d : StaticData::DIRECTIONS) {
        const int ei = o.i + d.ie;
        const int ej = o.j + d.je;
        if (const CellData* e = getCell(ei, ej); e && e->isStaples()) continue;
        const int eCode = mapCode(ei, ej);
        const bool eFits = getEmptyCellInIdxArr(collected, ei, ej) >= 0 ||
                           (realCode(eCode) && SpeckCodes::color(eCode) != colour);
        if (!eFits) continue;
        const std::optional<RemixEntry> p1 = partner(o.i + d.i1, o.j + d.j1);
        if (!p1) continue;
        const std::optional<RemixEntry> p2 = partner(o.i + d.i2, o.j + d.j2);
        if (!p2) continue;
        std::vector<RemixEntry> pattern{RemixEntry{static_cast<int>(k), o}, *p1, *p2};
        // When O, e and p2 already stand in one line, p1 moves into it; otherwise O does.
        const size_t mover = d.i2 == 2 * d.ie && d.j2 == 2 * d.je ? 1 : 0;
        if (demands.playable && !remixSwapWorks(pattern, mover, {ei, ej}, colour)) continue;
        if (demands.clear && plantsARun(pattern, colour)) continue;
        return pattern;
    }
    return {};
}

int GameData::getEmptyCellInIdxArr(const RemixCells& collected, int i, int j) const {
    return onBoard(i, j) ? collected.indexOf[cellIndex(i, j)] : -1;
}
