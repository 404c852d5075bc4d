#include "logicGame/data/GameData.h"
#include "logicGame/data/businessLogic/GenerateLevels.h"
#include "utils/ArrayHelper.h"

// Layers that spread over the board at the end of a turn, and the release of blocked cells.

namespace {

// At most one entry per code that can spread (tile, ice, oil).
struct SpreadCodes {
    std::array<int, StaticData::GEN_COUNTERS.size()> codes{};
    size_t count = 0;

    bool has(int code) const {
        for (size_t k = 0; k < count; ++k)
            if (codes[k] == code) return true;
        return false;
    }
    void add(int code) {
        if (!has(code) && count < codes.size()) codes[count++] = code;
    }
};

}  // namespace

void GameData::generateElements() {
    SpreadCodes spread;
    // Every due machine spreads; then at most one cell of each spreading layer, and none of a code
    // that a machine already spread.
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _cols; ++j) {
            const CellData& cell = _fieldOfCells[cellIndex(i, j)];
            if (!cell.generator() || !cell.isGeneratorMachine() || info(i, j).blocked) continue;
            const int code = cell.generateNewCellType();
            if (code != -1 && propGenerate(i, j, code)) spread.add(code);
        }
    }
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _cols; ++j) {
            const CellData& cell = _fieldOfCells[cellIndex(i, j)];
            if (!cell.generator() || cell.isGeneratorMachine() || info(i, j).blocked) continue;
            const int code = cell.generateNewCellType();
            if (code != -1 && !spread.has(code) && propGenerate(i, j, code)) spread.add(code);
        }
    }
    CellData::resetGenerateCounters(std::span<const int>(spread.codes.data(), spread.count));
}

bool GameData::canTakeSpread(int i, int j, int code) const {
    const CellData* cell = getCell(i, j);
    return cell && !cell->isStopper() && !cell->isRail() && !cell->isPortal() && !cell->hasProperty(code) &&
           mapCode(i, j) > 0;
}

void GameData::spreadOnto(int i, int j, int code) {
    CellData& cell = _fieldOfCells[cellIndex(i, j)];
    cell.setNewCellType(code);
    if (!cell.stopperNoSpeck()) return;
    // The layer fills the cell: its piece is swallowed, without a record or points, and the cell
    // takes no new piece until the layer breaks. The record keeps its last code.
    if (SpeckData* s = speck(cell.speckId)) s->remove();
    cell.speckId = -1;
    changeMaps(i, j, -1);
    generateLevel->setCellStop(i, j, true);
}

bool GameData::propGenerate(int i, int j, int code) {
    ArrayHelper::shuffle(_spreadOffsets);
    const bool fillsCell = StaticData::propertyMask(code) & StaticData::PB_STOPPER_NO_SPECK;
    const bool tileGenerator = _fieldOfCells[cellIndex(i, j)].isTileGenerator();
    for (const auto& [di, dj] : _spreadOffsets) {
        const int ni = i + di;
        const int nj = j + dj;
        if (canTakeSpread(ni, nj, code)) {
            // A chest is never swallowed; the next neighbour is looked at.
            if (fillsCell && SpeckCodes::kind(mapCode(ni, nj)) == StaticData::SPEAK_KIND_CHEST) continue;
            spreadOnto(ni, nj, code);
            return true;
        }
        if (tileGenerator && generateTileNearTile(_spreadOffsets, code)) return true;
    }
    return false;
}

bool GameData::generateTileNearTile(std::span<const Offset> offsets, int code) {
    _tileCells.clear();
    for (const CellData& cell : _fieldOfCells)
        if (cell.isTile() && !cell.isStopper()) _tileCells.push_back(cell.id());
    ArrayHelper::shuffle(_tileCells);
    for (const int n : _tileCells) {
        const int i = n / _cols;
        const int j = n % _cols;
        for (const auto& [di, dj] : offsets) {
            if (!canTakeSpread(i + di, j + dj, code)) continue;
            spreadOnto(i + di, j + dj, code);
            return true;
        }
    }
    return false;
}

void GameData::unblockSomeCells() {
    for (int i = 0; i < _rows; ++i)
        for (int j = 0; j < _cols; ++j) info(i, j).blocked = false;
}
