#pragma once

// The scratch record of one position of the board model's code map during a resolution step: the
// run labels and run geometry that decide the special pieces, the combination and blast data that
// decide removals and scores, and the flags of the step. Every step ends by clearing it; only
// `blocked` lasts until the end of the cascade.
class CellInfo {
  public:
    // Label digits, added up by the run scans and set by swaps and boosters.
    static constexpr int DEL_NO = 0;
    static constexpr int DEL_NORMAL = 1;
    static constexpr int DEL_TROLLEY = 2;
    static constexpr int DEL_SAND = 3;
    static constexpr int DEL_STRIP_V_UNIT = 10;
    static constexpr int DEL_STRIP_H_UNIT = 100;
    static constexpr int DEL_PRISM_UNIT = 1000;

    // What kindBomb() asks for.
    static constexpr int PUT_NONE = 0;
    static constexpr int PUT_PRISM = 2;
    static constexpr int PUT_PRISM_ALONE = 3;
    static constexpr int PUT_BOMB = 4;
    static constexpr int PUT_STRIPH_ALONE = 6;
    static constexpr int PUT_STRIPV_ALONE = 7;

    int label = DEL_NO;
    int color = -1;            // blast colour carried by or given to the cell
    int idCombination = -1;    // the run, combined piece, special piece or booster use
    int kindCombination = -1;  // scoring class: 0 in a run, 1 middle of a run of three, else a kind
    int kindRemoving = -1;     // kind of the blast that reached the cell
    int idBomb = -1;           // cell number where that blast started
    bool byReaction = false;   // a blast reached the cell
    int booster = -1;          // booster id used on the cell
    bool active = false;       // one of the two cells of the swap that started the step
    bool prismMarked = false;  // the partner of a prism swap: kept out of runs
    int rowStart = -1;         // vertical run: offset from its top cell
    int rowCount = -1;         // vertical run: length - 1
    int colStart = -1;         // horizontal run: offset from its left cell
    int colCount = -1;         // horizontal run: length - 1
    bool blocked = false;      // out of play until the cascade ends; clear() keeps it

    bool hasBomb() const { return _hasBomb; }
    void setBomb() { _hasBomb = true; }

    // Everything but `blocked` back to its cleared value.
    void clear();

    bool lastCellInCombinations() const {
        if (rowStart < 0) return colStart == colCount;
        if (colCount < 0) return rowStart == rowCount;
        return rowStart + colStart == rowCount + colCount;
    }

    int kindBomb() const {
        switch (label) {
            case DEL_PRISM_UNIT + DEL_STRIP_H_UNIT:
            case DEL_PRISM_UNIT + DEL_STRIP_V_UNIT:
            case DEL_PRISM_UNIT + DEL_NORMAL:
                return PUT_PRISM;
            case DEL_PRISM_UNIT:
                return lastCellInCombinations() ? PUT_PRISM_ALONE : PUT_NONE;
            case DEL_STRIP_H_UNIT + DEL_STRIP_V_UNIT:
            case DEL_STRIP_H_UNIT + DEL_NORMAL:
            case DEL_STRIP_V_UNIT + DEL_NORMAL:
            case DEL_NORMAL + DEL_NORMAL:
                return PUT_BOMB;
            case DEL_STRIP_H_UNIT:
                return lastCellInCombinations() ? PUT_STRIPH_ALONE : PUT_NONE;
            case DEL_STRIP_V_UNIT:
                return lastCellInCombinations() ? PUT_STRIPV_ALONE : PUT_NONE;
            default:
                return PUT_NONE;
        }
    }

  private:
    bool _hasBomb = false;
};

// Copied whole rather than built field by field in place: every step clears every cell's record.
inline constexpr CellInfo CELL_INFO_CLEARED{};

inline void CellInfo::clear() {
    const bool keep = blocked;
    *this = CELL_INFO_CLEARED;
    blocked = keep;
}
