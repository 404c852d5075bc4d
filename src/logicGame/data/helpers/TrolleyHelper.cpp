/*
 * Turns the rail cells of a board into ordered paths and answers where a trolley may roll next.
 * initPaths walks from each spawn rail and records the cells' positions in a flat index table. The
 * step queries then compare those positions, so initPaths must run after the rails are set and
 * before a trolley looks for its next cell. Clearing the paths also sets the stored size to 0,
 * which makes each index lookup answer -1.
 */
#include "logicGame/data/helpers/TrolleyHelper.h"

#include <array>

#include "logicGame/data/elements/CellData.h"

namespace {

// Down, right, up, left: the order in which both the paths and the rolls look at neighbours.
constexpr std::array<StaticData::CellIJ, 4> PATH_ORDER = {{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};

bool isRail(const TrolleyHelper::Cells& cells, int i, int j) {
    const CellData* c = cells.at(i, j);
    return c && c->isRail();
}

}  // namespace

// Row-major lookup: with 9 columns, cell (2, 3) is entry 2 * 9 + 3 = 21. The bounds test comes
// first, so callers may pass neighbours that lie off the board.
const CellData* TrolleyHelper::Cells::at(int i, int j) const {
    return i >= 0 && j >= 0 && i < rows && j < cols ? &cells[static_cast<size_t>(i * cols + j)] : nullptr;
}

void TrolleyHelper::clearPaths() {
    _paths.clear();
    _pathIndex.clear();
    _rows = 0;
    _cols = 0;
}

void TrolleyHelper::initPaths(const Cells& cells) {
    clearPaths();
    _rows = cells.rows;
    _cols = cells.cols;
    _pathIndex.assign(static_cast<size_t>(_rows * _cols), -1);
    // Which path last took a cell, so that a path never runs back over itself.
    std::vector<int> inPath(_pathIndex.size(), -1);
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _cols; ++j) {
            const CellData* start = cells.at(i, j);
            if (!start->isSpawnTrolley() || !start->isRail()) continue;
            const int number = static_cast<int>(_paths.size());
            std::vector<Cell>& path = _paths.emplace_back();
            // The walk is greedy: it takes the first unvisited rail neighbour and never goes back
            // to try another branch. Each step marks a new cell, so it ends even on a closed loop
            // of rails.
            for (Cell at{i, j}; true;) {
                path.push_back(at);
                inPath[static_cast<size_t>(at.i * _cols + at.j)] = number;
                int& index = _pathIndex[static_cast<size_t>(at.i * _cols + at.j)];
                // The first path to reach a cell fixes its index. A cell that is fourth in path 0
                // keeps index 3 even if path 1 reaches it as its second cell.
                if (index == -1) index = static_cast<int>(path.size()) - 1;
                bool extended = false;
                for (const Cell& d : PATH_ORDER) {
                    const Cell next{at.i + d.i, at.j + d.j};
                    if (isRail(cells, next.i, next.j) &&
                        inPath[static_cast<size_t>(next.i * _cols + next.j)] != number) {
                        at = next;
                        extended = true;
                        break;
                    }
                }
                if (!extended) break;
            }
        }
    }
}

int TrolleyHelper::pathIndex(int i, int j) {
    if (i < 0 || j < 0 || i >= _rows || j >= _cols) return -1;
    return _pathIndex[static_cast<size_t>(i * _cols + j)];
}

// A neighbour on no path has index -1, which is higher than no other index, so it is never chosen.
// A blocked neighbour is skipped and the later directions are still tried.
std::optional<TrolleyHelper::Cell> TrolleyHelper::getNextCellInPath(int i, int j, const Cells& cells) {
    for (const Cell& d : PATH_ORDER) {
        const int ni = i + d.i;
        const int nj = j + d.j;
        const CellData* c = cells.at(ni, nj);
        if (c && c->isRail() && isNextInPath(i, j, ni, nj) && c->isAvailableForSpeck()) return Cell{ni, nj};
    }
    return std::nullopt;
}

bool TrolleyHelper::isLastCellInPath(int i, int j, const Cells& cells) {
    const CellData* c = cells.at(i, j);
    // A spawn cell can also have a single rail neighbour, so it is ruled out before the neighbours
    // are counted.
    if (!c || !c->isRail() || c->isSpawnTrolley()) return false;
    int railNeighbours = 0;
    for (const Cell& d : PATH_ORDER)
        if (isRail(cells, i + d.i, j + d.j)) ++railNeighbours;
    return railNeighbours < 2;
}
