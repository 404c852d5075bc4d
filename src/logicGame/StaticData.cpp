#include "logicGame/StaticData.h"

#include <vector>

namespace {

// The numbers of the current board: by number, its (i, j); by row and column, its number. Entries
// of an earlier board are dropped by resetNumCells, so a stale number never reads as a cell.
struct NumCells {
    std::vector<std::optional<StaticData::CellIJ>> byNumber;
    std::vector<std::vector<int>> byRow;  // -1: not a cell of the current board
};

NumCells& numCells() {
    static NumCells cells;
    return cells;
}

}  // namespace

void StaticData::resetNumCells() {
    NumCells& c = numCells();
    c.byNumber.clear();
    c.byRow.clear();
}

void StaticData::createNumCells(int i, int j, int number) {
    if (i < 0 || j < 0 || number < 0) return;  // no board has such a cell
    NumCells& c = numCells();
    const auto n = static_cast<size_t>(number);
    if (c.byNumber.size() <= n) c.byNumber.resize(n + 1);
    c.byNumber[n] = CellIJ{i, j};
    const auto row = static_cast<size_t>(i), col = static_cast<size_t>(j);
    if (c.byRow.size() <= row) c.byRow.resize(row + 1);
    if (c.byRow[row].size() <= col) c.byRow[row].resize(col + 1, -1);
    c.byRow[row][col] = number;
}

std::optional<StaticData::CellIJ> StaticData::NumCelltoIJ(int number) {
    const NumCells& c = numCells();
    if (number < 0 || static_cast<size_t>(number) >= c.byNumber.size()) return std::nullopt;
    return c.byNumber[static_cast<size_t>(number)];
}

std::optional<int> StaticData::IJtoNumCell(int i, int j) {
    const NumCells& c = numCells();
    if (i < 0 || j < 0 || static_cast<size_t>(i) >= c.byRow.size()) return std::nullopt;
    const auto& row = c.byRow[static_cast<size_t>(i)];
    if (static_cast<size_t>(j) >= row.size() || row[static_cast<size_t>(j)] < 0) return std::nullopt;
    return row[static_cast<size_t>(j)];
}
