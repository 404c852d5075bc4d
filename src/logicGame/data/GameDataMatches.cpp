#include <array>

#include "logicGame/data/GameData.h"
#include "platform/core/Random.h"

// Runs of three or more, the labels they leave, and the special pieces the labels ask for.

bool GameData::speckNotInvolved(int i, int j) const {
    const int code = mapCode(i, j);
    if (isTrolley(code) || isDynamit(code) || isSand(code) || isPrism(code)) return true;
    const CellData* cell = getCell(i, j);
    if (cell && !cell->used()) return true;
    return cellInfo(i, j).prismMarked;
}

namespace {

// The run key's part that the code alone decides, for the codes of the SpeckCodes table (every
// piece code is): its colour + 1 for a piece that takes part in runs, else 0.
constexpr int RUN_CODES = 256;
constexpr uint8_t runKeyOfCode(int code) {
    return GameData::sameColor(code, code) && !GameData::isPrism(code)
               ? static_cast<uint8_t>(SpeckCodes::color(code) + 1)
               : uint8_t{0};
}
constexpr std::array<uint8_t, RUN_CODES> RUN_KEYS = [] {
    std::array<uint8_t, RUN_CODES> table{};
    for (int code = 0; code < RUN_CODES; ++code) table[static_cast<size_t>(code)] = runKeyOfCode(code);
    return table;
}();

}  // namespace

bool GameData::findGroupCollection() {
    // The scans compare each position many times, so each position's run key is read once: its
    // colour + 1 when it can take part in a run (speckNotInvolved, read row by row), else 0. Two
    // positions then match and both take part exactly when their keys are equal and not 0.
    //
    // Most lines hold no run, and a settled board none at all, so the fill also notes the rows and
    // columns where three equal keys stand in a row: only those are scanned for their runs.
    static_assert(MAX_SIDE <= 32, "a line per bit of the masks below");
    _runKeys.resize(static_cast<size_t>(_rows * _cols));
    uint32_t rowsWithRun = 0;
    uint32_t columnsWithRun = 0;
    for (int i = 0; i < _rows; ++i) {
        const int* codes = &_map[mapIndex(i, 0)];
        const CellInfo* infos = &_mapCellInfo[mapIndex(i, 0)];
        const CellData* cells = &_fieldOfCells[cellIndex(i, 0)];
        uint8_t* keys = &_runKeys[cellIndex(i, 0)];
        for (int j = 0; j < _cols; ++j) {
            const int code = codes[j];
            const uint8_t byCode =
                code >= 0 && code < RUN_CODES ? RUN_KEYS[static_cast<size_t>(code)] : runKeyOfCode(code);
            keys[j] = cells[j].used() && !infos[j].prismMarked ? byCode : uint8_t{0};
        }
        for (int j = 0; j + 2 < _cols; ++j)
            if (keys[j] && keys[j] == keys[j + 1] && keys[j] == keys[j + 2]) rowsWithRun |= 1u << i;
        if (i < 2) continue;
        const uint8_t* above = keys - _cols;
        const uint8_t* twoAbove = above - _cols;
        for (int j = 0; j < _cols; ++j)
            if (keys[j] && keys[j] == above[j] && keys[j] == twoAbove[j]) columnsWithRun |= 1u << j;
    }
    // Columns first, so the vertical runs get the lower combination ids.
    bool found = false;
    for (int j = _cols - 1; j >= 0; --j)
        if (columnsWithRun >> j & 1u) found = findNearColSome(j) || found;
    for (int i = _rows - 1; i >= 0; --i)
        if (rowsWithRun >> i & 1u) found = findNearRowSome(i) || found;
    return found;
}

bool GameData::findNearColSome(int j) {
    return findRunsInLine(j, true);
}

bool GameData::findNearRowSome(int i) {
    return findRunsInLine(i, false);
}

// The runs of one column (vertical) or row, scanned from the bottom or the right end: a position
// where a run ends counts its run towards the top or left and the scan skips over it.
bool GameData::findRunsInLine(int line, bool vertical) {
    const int size = vertical ? _rows : _cols;
    const size_t stride = vertical ? static_cast<size_t>(_cols) : 1;
    const uint8_t* keys = &_runKeys[vertical ? cellIndex(0, line) : cellIndex(line, 0)];
    // Beyond either end of the line lies the border, which takes part in nothing.
    auto key = [&](int k) -> int { return k >= 0 && k < size ? keys[static_cast<size_t>(k) * stride] : 0; };
    bool found = false;
    int k = size - 1;
    while (k > 1) {
        int step = 1;
        const int c = key(k);
        if (c != 0 && key(k + 1) != c) {
            int length = 1;
            while (length < size && key(k - length) == c) ++length;
            step = length;
            if (length >= 3) {
                const int first = k - length + 1;
                vertical ? markRun(first, line, length, true) : markRun(line, first, length, false);
                found = true;
            }
        }
        k -= step;
    }
    return found;
}

// Labels the run that starts at (i, j) (its top or left cell).
void GameData::markRun(int i, int j, int length, bool vertical) {
    const int id = anc.nextIdCombination();
    const int digit = length == 3   ? CellInfo::DEL_NORMAL
                      : length == 4 ? (vertical ? CellInfo::DEL_STRIP_V_UNIT : CellInfo::DEL_STRIP_H_UNIT)
                                    : CellInfo::DEL_PRISM_UNIT;
    for (int k = 0; k < length; ++k) {
        CellInfo& ci = vertical ? info(i + k, j) : info(i, j + k);
        ci.label += digit;
        if (vertical) {
            ci.rowStart = k;
            ci.rowCount = length - 1;
        } else {
            ci.colStart = k;
            ci.colCount = length - 1;
        }
        ci.kindCombination = 0;
        ci.idCombination = id;
    }
    // The middle of a run of three carries the run's bonus.
    if (length == 3) (vertical ? info(i + 1, j) : info(i, j + 1)).kindCombination = 1;
}

void GameData::convertSpecksToBombs() {
    // A crossing lies above or left of the last cells of its runs, so it is decided first.
    for (int i = 0; i < _rows; ++i) {
        const CellInfo* infos = &_mapCellInfo[mapIndex(i, 0)];
        for (int j = 0; j < _cols; ++j) {
            const CellInfo& ci = infos[j];
            if (ci.label == CellInfo::DEL_NO) continue;
            const int colour = SpeckCodes::color(mapCode(i, j));
            switch (ci.kindBomb()) {
                case CellInfo::PUT_PRISM:
                    putBombs(i, j, StaticData::SPEAK_KIND_PRISM);
                    break;
                case CellInfo::PUT_PRISM_ALONE:
                    putBombIfAlone(i, j, StaticData::SPEAK_KIND_PRISM);
                    break;
                case CellInfo::PUT_BOMB:
                    putBombs(i, j, colour + StaticData::SPEAK_KIND_BOMB);
                    break;
                case CellInfo::PUT_STRIPH_ALONE:
                    putBombIfAlone(i, j, colour + StaticData::SPEAK_KIND_STRIP_H);
                    break;
                case CellInfo::PUT_STRIPV_ALONE:
                    putBombIfAlone(i, j, colour + StaticData::SPEAK_KIND_STRIP_V);
                    break;
                default:
                    break;
            }
        }
    }
}

bool GameData::canPutBomb(int i, int j) const {
    const int code = mapCode(i, j);
    return code > 0 && SpeckCodes::kind(code) == StaticData::SPEAK_KIND_NORMAL;
}

bool GameData::putBombs(int i, int j, int code) {
    auto placeAt = [&](int pi, int pj) {
        addBombOnMap(pi, pj, code);
        info(pi, pj).clear();
        return true;
    };
    if (canPutBomb(i, j)) return placeAt(i, j);

    // Another plain cell of the runs, tried from a random offset; the tries wrap from the run's
    // last cell to its first and leave one offset untried.
    const CellInfo ci = info(i, j);
    if (ci.rowStart >= 0) {
        const int top = i - ci.rowStart;
        int r = platform::Random::nextInt(ci.rowCount);
        for (int n = 0; n < ci.rowCount; ++n, ++r) {
            if (r > ci.rowCount) r = 0;
            if (canPutBomb(top + r, j)) return placeAt(top + r, j);
        }
    }
    if (ci.colStart >= 0) {
        const int left = j - ci.colStart;
        int r = platform::Random::nextInt(ci.colCount);
        for (int n = 0; n < ci.colCount; ++n, ++r) {
            if (r > ci.colCount) r = 0;
            if (canPutBomb(i, left + r)) return placeAt(i, left + r);
        }
    }
    return false;
}

bool GameData::putBombIfAlone(int i, int j, int code) {
    const CellInfo ci = info(i, j);
    if (ci.hasBomb()) return false;  // a crossing already made this run's piece

    // The piece goes to the swapped cell of the run when the walk from the run's start meets it,
    // else to the run's middle; a run with no plain piece before that point makes none.
    if (ci.rowStart >= 0) {
        const int top = i - ci.rowStart;
        bool plain = false;
        int active = -1;
        for (int k = 0; k <= ci.rowCount; ++k) {
            plain = plain || canPutBomb(top + k, j);
            if (info(top + k, j).active) {
                active = top + k;
                break;
            }
        }
        if (plain) return putBombs(active >= 0 ? active : i - (ci.rowCount >> 1), j, code);
    }
    if (ci.colStart >= 0) {
        const int left = j - ci.colStart;
        bool plain = false;
        int active = -1;
        for (int k = 0; k <= ci.colCount; ++k) {
            plain = plain || canPutBomb(i, left + k);
            if (info(i, left + k).active) {
                active = left + k;
                break;
            }
        }
        if (!plain) return false;
        return putBombs(i, active >= 0 ? active : j - (ci.colCount >> 1), code);
    }
    return false;
}

void GameData::addBombOnMap(int i, int j, int code) {
    conversionDeleteCell(i, j, code);
    markMapDeletedSpecks(i, j, code);
    cellBlowUpThings(i, j);
    sendBahNearCells(i, j);
}

void GameData::markMapDeletedSpecks(int i, int j, int code) {
    CellInfo& ci = info(i, j);
    const int id = ci.idCombination;
    ci.kindCombination = SpeckCodes::kind(code);
    ci.setBomb();
    const int rowStart = ci.rowStart, rowCount = ci.rowCount;
    const int colStart = ci.colStart, colCount = ci.colCount;
    auto mark = [&](CellInfo& run) {
        run.idCombination = id;
        run.kindCombination = 0;
        run.setBomb();
    };
    if (rowStart >= 0)
        for (int k = 0; k <= rowCount; ++k) mark(info(i - rowStart + k, j));
    if (colStart >= 0)
        for (int k = 0; k <= colCount; ++k) mark(info(i, j - colStart + k));
}

void GameData::putPrismaCell(int i, int j) {
    const int code = mapCode(i, j);
    if (code <= 0) return;  // no piece to turn into a prism
    const int colour = SpeckCodes::color(code);
    if (isStrip(code)) {
        putCommunicationBombs(i, j, StaticData::SPEAK_KIND_PRISM_SPLIT, colour);
    } else if (isBomb(code)) {
        putCommunicationBombs(i, j, StaticData::SPEAK_KIND_PRISM_BOMB, colour);
    } else if (isPrism(code)) {
        putCommunicationBombs(i, j, StaticData::SPEAK_KIND_PRISM_PRISM);
    } else if (isNormalKind(code)) {
        putCommunicationBombs(i, j, StaticData::SPEAK_KIND_PRISM, colour);
    }
}
