#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "logicGame/data/elements/ColorGroupData.h"
#include "logicGame/data/storedData/LevelInfoData.h"

// Chooses the code of every piece the board model makes in a play: the start board, new pieces at
// spawn cells (where the spawn quotas may make them chests, barrels, gems, sandstone, boxes or
// trolleys), the tutorial's scripted drops and reshuffled colours. It keeps the master code grid;
// every code written into it goes through setSpeck, which keeps the quotas in step.
//
// A colour's score is its base weight + the pieces of it generated so far + an offset of the row;
// the lowest score that does not complete a line of three wins. The weights are drawn from the
// level's seed pool, which is a pool of values, not the seed of a generator.
class GenerateLevels {
  public:
    static constexpr int CELL_WAIT_SPECK = -1;
    static constexpr int CELL_CAN_NOT_TAKE_SPECK = 0;
    static constexpr int EMPTY_CELL_TILEMAP = 0;

    // liveCells: rows x columns, 0 where no piece may be generated. The level's colours are 1 to
    // countColors, held to 1..6.
    GenerateLevels(int countColors, std::vector<int> seed, const std::vector<std::vector<int>>& liveCells);

    // Draws the weights and row offsets and makes the start board from the fixed start codes (per
    // cell -1 starts empty, 0 a generated piece, above 0 a fixed piece). The code grid, row-major.
    const std::vector<int>& generateMap(const std::vector<std::vector<int>>& fixedMap);

    // A new piece; quotas apply. A dead cell is left as it is. The caller counts the colour.
    int generateCell(int i, int j);
    // A new piece on a trolley spawn cell: a trolley when the trolley quota allows one.
    int generateTrolly(int i, int j);
    // The first scripted drop for the cell, written and taken out of the list; nothing when the
    // list holds none for the cell or the cell is dead.
    std::optional<int> generateStaticCell(int i, int j, std::vector<LevelInfoData::DownSpeck>& drops);
    // A reshuffled piece: a plain colour, no quotas, counted.
    int generateColorSimpleCell(int i, int j);
    // One random cell of the start board.
    void generateCellInit(int i, int j);
    // The colour choice at a cell.
    int idColorMinGenerateValue(int i, int j);

    // Writes a code, counting the old one off its quota and the new one on.
    void setSpeck(int i, int j, int code);
    // Exchanges two cells' codes; no quota is touched.
    void replaceSpeck(int i1, int j1, int i2, int j2);
    int getSpeck(int i, int j) const {
        return inside(i, j) ? _mapSpeck[index(i, j)] : CELL_CAN_NOT_TAKE_SPECK;
    }
    bool isHasSpeck(int i, int j) const {
        const int code = getSpeck(i, j);
        return code != CELL_CAN_NOT_TAKE_SPECK && code != CELL_WAIT_SPECK;
    }
    void setCellStop(int i, int j, bool stopped);
    bool isLiveCell(int i, int j) const { return inside(i, j) && _mapLiveCells[index(i, j)] != 0; }
    // One more piece of the colour; a colour outside the level's gets a group of its own.
    void incSpeckNewColors(int colour);
    void checkAddSpecks(int i, int j);
    void checkRemoveSpecks(int i, int j);

    // Clears every group and drops the grids, offsets and pool.
    void destroy();

    int countColors() const { return _countColors; }
    // Rows and columns, in that order.
    int widthMap() const { return _rows; }
    int heightMap() const { return _cols; }
    const std::vector<int>& mapSpeck() const { return _mapSpeck; }
    // The group of a colour, or none.
    const ColorGroupData* group(int colour) const;
    int rowOffset(int row, int colour) const;

  private:
    bool inside(int i, int j) const { return i >= 0 && i < _rows && j >= 0 && j < _cols; }
    size_t index(int i, int j) const { return static_cast<size_t>(i) * static_cast<size_t>(_cols) + j; }
    ColorGroupData& groupFor(int colour);
    int drawFromPool() const;
    bool isCombination(int colour, int i, int j) const;
    int colourAt(int i, int j) const;
    int chooseQuotaCode(int colour) const;

    int _countColors;
    int _rows = 0;
    int _cols = 0;
    std::vector<int> _randomSeedComplexity;
    std::vector<uint8_t> _mapLiveCells;
    std::vector<int> _mapSpeck;
    // The level's colours 1..countColors first, at index colour - 1, then 0 and 10, then any other
    // colour met on the board.
    std::vector<ColorGroupData> _listInfoSpeckMap;
    // Per row, one offset per level colour.
    std::vector<int> _listRandomValuesRow;
};
