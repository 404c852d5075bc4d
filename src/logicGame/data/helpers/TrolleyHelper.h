#pragma once
#include <optional>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "logicGame/StaticData.h"
#include "logicGame/data/helpers/QuotaKeeper.h"

class CellData;

// The spawn quota of trolleys ("trolley_conf") and the rail paths they roll along.
//
// A path is an ordered list of rail cells that starts at a trolley spawn cell. A cell's path index
// is its position in the first path (in creation order) that holds it, -1 when none does; a trolley
// only ever moves towards cells of higher path index.
class TrolleyHelper : public QuotaKeeper<TrolleyHelper> {
  public:
    static constexpr const char* NAME = "TrolleyHelper";
    using Cell = StaticData::CellIJ;

    // The board's cells as the rail operations read them: row-major, `cols` to a row.
    struct Cells {
        std::span<const CellData> cells;
        int rows = 0;
        int cols = 0;
        // The cell, or null off the board.
        const CellData* at(int i, int j) const;
    };

    // Both also drop the rail paths of the previous play.
    static void initRails(const nlohmann::json& conf) {
        init(conf);
        clearPaths();
    }
    static void destroy() {
        QuotaKeeper::destroy();
        clearPaths();
    }

    static bool canAddTrolley() { return canAdd(); }
    static void addTrolley() { add(); }
    static void removeTrolley() { remove(); }
    // Trolleys placed in this play, start board included.
    static int trLvlCounter() { return quota().levelCount(); }

    // Builds the paths from every cell that is both a trolley spawn and a rail, top row first.
    static void initPaths(const Cells& cells);
    static const std::vector<std::vector<Cell>>& paths() { return _paths; }
    static int pathIndex(int i, int j);
    // The next free rail cell for a trolley at (i, j): the first neighbour, in the order down,
    // right, up, left, that is a rail cell of higher path index waiting for a piece.
    static std::optional<Cell> getNextCellInPath(int i, int j, const Cells& cells);
    // The second cell has a higher path index than the first.
    static bool isNextInPath(int i1, int j1, int i2, int j2) { return pathIndex(i2, j2) > pathIndex(i1, j1); }
    // A rail cell that is no trolley spawn and has fewer than two rail neighbours.
    static bool isLastCellInPath(int i, int j, const Cells& cells);

  private:
    static void clearPaths();

    static inline std::vector<std::vector<Cell>> _paths;
    // Per board cell, row-major: its path index.
    static inline std::vector<int> _pathIndex;
    static inline int _rows = 0;
    static inline int _cols = 0;
};
