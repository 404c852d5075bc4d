#pragma once
// Boards written as text, built through the model's real set-up, and printed back as text, so a
// test states a whole board before and after.
//
// Grid syntax: one board row per line, cells separated by blanks; blank lines and the indentation
// of a raw string are ignored. A cell is a piece part, optionally followed by "/" and a comma list
// of extra layer codes:
//   N      a cell that starts with piece code N: layers [2, 1000 + N]      e.g. 1, 31, 50, 201
//   .      a cell that starts without a piece: [1]
//   ?      a cell whose piece the generator draws: [2]
//   _      a cell with no piece of its own: [2]; used with a stopper layer, as in _/100 (earth)
//   #      no cell at all, a hole: [0]
//   X/L,.. the same with the layer codes L added; a code 0 to 4 replaces the base layer 1 or 2
//          e.g. 3/109 (piece 3 under ice), 4/3 (piece 4 on a spawn cell), 2/10,109 (ice on a tile)
//
// Printing writes the same forms from the model's state: the code map's code (. for -1, _ for 0,
// # for a hole) and every layer of the cell except the base 1 or 2 and the start codes. A board
// built from a printed grid prints the same grid.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "logicGame/data/GameData.h"
#include "platform/core/EventDispatcher.h"

class LevelInfoData;

// Builds the level record of a grid. `record` may add or override keys (portals, quota objects).
nlohmann::json levelRecord(std::string_view grid, int colours = 6,
                           nlohmann::json record = nlohmann::json::object());

// One play's board: the record, its wrapper and the model. Static state that the model and its
// clocks share (quota keepers, the manual global clock) is reset when it is made and when it goes.
class TestBoard {
  public:
    explicit TestBoard(std::string_view grid, int colours = 6,
                       nlohmann::json record = nlohmann::json::object());
    ~TestBoard();
    TestBoard(const TestBoard&) = delete;
    TestBoard& operator=(const TestBoard&) = delete;

    GameData& game() { return *_game; }
    LevelInfoData& level() { return *_level; }
    std::string text() const;
    // The number of cell (i, j).
    int number(int i, int j) const { return i * _game->cols() + j; }

  private:
    std::shared_ptr<nlohmann::json> _record;
    std::shared_ptr<LevelInfoData> _level;
    std::unique_ptr<GameData> _game;
};

// The board as a grid in the syntax above; rows end with a line break.
std::string boardText(const GameData& game);
// One field of every board cell's scratch record, "." where it holds its cleared value.
std::string infoText(const GameData& game, int CellInfo::*field);
// The model's invariants between two operations: the code map mirrors the generator's codes, a cell
// whose code is above 0 points at a record of that code standing on it, any other cell at none.
::testing::AssertionResult boardInvariants(const GameData& game);
// A grid in its canonical form (cells separated by one blank, one line per row), for comparing a
// hand-written grid with a printed one.
std::string canonical(std::string_view grid);

// Records, in order, the piece events of every record of the board and the model's state events,
// as short lines: "speck 3 back", "speck 4 place", "state 1 12 13".
class EventLog {
  public:
    explicit EventLog(GameData& game);
    const std::vector<std::string>& lines() const { return _lines; }
    void clear() { _lines.clear(); }

  private:
    std::vector<std::string> _lines;
    std::vector<platform::Subscription> _subscriptions;
};

// The model's private steps, for tests that drive a part of a resolution step by hand.
struct GameDataTestPeer {
    static CellInfo& info(GameData& g, int i, int j) { return g.info(i, j); }
    static void setActive(GameData& g, std::span<const int> cellNumbers);
    // The first half of a resolution step: the run scans and the special pieces they make.
    static bool findRuns(GameData& g) { return g.findGroupCollection(); }
    static void convertSpecksToBombs(GameData& g) { g.convertSpecksToBombs(); }
    static void putPrismaCell(GameData& g, int i, int j) { g.putPrismaCell(i, j); }
    static void callLater(GameData& g, double seconds, std::function<void()> fn) {
        g.callLater(seconds, std::move(fn));
    }
    static std::function<void()> guarded(GameData& g, std::function<void()> fn) {
        return g.guarded(std::move(fn));
    }
    static void changeMaps(GameData& g, int i, int j, int code) { g.changeMaps(i, j, code); }
    // The possible moves searched from every cell, as if no scan had come before. What the model
    // keeps of its scans is put back afterwards, so that its next scan keeps the runs it would
    // have kept without this one.
    static GameData::PossibleCombinations freshPossibleCombinations(GameData& g) {
        const std::vector<uint8_t> keys = g._moveKeys;
        const std::vector<uint8_t> lastKeys = g._lastMoveKeys;
        const std::vector<GameData::CellRuns> runs = g._cellRuns;
        const bool standing = g._lineStanding;
        g._moveKeys.clear();  // the scan's last keys then: nothing to compare with
        GameData::PossibleCombinations out = g.getPossibleCombinations();
        g._moveKeys = keys;
        g._lastMoveKeys = lastKeys;
        g._cellRuns = runs;
        g._lineStanding = standing;
        return out;
    }
    static void clearMapCellInfo(GameData& g) { g.clearMapCellInfo(); }
    static int nextIdCombination(GameData& g) { return g.anc.nextIdCombination(); }
    static const GenerateLevels& generator(const GameData& g) { return *g.generateLevel; }
    // The generator takes the cell for dead (stopped) or live again.
    static void setCellStop(GameData& g, int i, int j, bool stopped);
    // Removal, delete packs and spreading.
    static void putCommunicationBombs(GameData& g, int i, int j, int code, int colour = -1) {
        g.putCommunicationBombs(i, j, code, colour);
    }
    static void deleteCell(GameData& g, int i, int j, bool force = false) { g.deleteCell(i, j, force); }
    static void conversionDeleteCell(GameData& g, int i, int j, int code) {
        g.conversionDeleteCell(i, j, code);
    }
    // The model phase of a resolution step, without the playback that follows it.
    static void collect(GameData& g, std::span<const int> cellNumbers = {}) { g.collectGroups(cellNumbers); }
    static void finishCollectioning(GameData& g) { g.finishCollectioning(); }
    static PacksSpecksToDelete& packs(GameData& g) { return g._delPacks; }
    static void generateElements(GameData& g) { g.generateElements(); }
    static const std::vector<SlowpokeBomb>& newSlowpokes(const GameData& g) { return g._newSlowpokes; }
    static bool waitBombBlows(const GameData& g) { return g._waitBombBlows; }
    // Falls.
    static void fullDown(GameData& g) { g.fullDown(); }
    static void checkDeleteTrolleys(GameData& g) { g.checkDeleteTrolleys(); }
    static int findEmptySpeckVector(GameData& g, int code, bool forceNew = false) {
        return g.findEmptySpeckVector(code, forceNew);
    }
    static void setWaitBombBlows(GameData& g, bool wait) { g._waitBombBlows = wait; }
    static void addNewDynamite(GameData& g, int speckId) { g.createSlowpokeBomb(speckId, speckId, 41, 1); }
    static const std::vector<SlowpokeBomb>& armedDynamites(const GameData& g) { return g._slowpokeBombs; }
    // Takes the piece off a cell as a removal would, leaving the cell waiting.
    static void emptyCell(GameData& g, int i, int j);
};

// The delete packs of the current step, one pack per line: "N:" or "P:" (normal or prism) and its
// records in order, "x<cell>" a removal, "c<cell>><code>" a conversion, "e" an empty record, each
// followed by "=<points>" when it scores.
std::string packsText(const GameData& game);
