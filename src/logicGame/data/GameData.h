#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "logicGame/StaticData.h"
#include "logicGame/data/elements/CellData.h"
#include "logicGame/data/elements/CellInfo.h"
#include "logicGame/data/elements/DeletedInfo.h"
#include "logicGame/data/elements/FallTracks.h"
#include "logicGame/data/elements/SlowpokeBomb.h"
#include "logicGame/data/elements/SpeckData.h"
#include "logicGame/data/elements/TrackStep.h"
#include "logicGame/data/helpers/AncillaryData.h"
#include "logicGame/data/helpers/MovesCounterHelper.h"
#include "logicGame/data/helpers/PacksSpecksToDelete.h"
#include "logicGame/data/helpers/SpeckCodes.h"
#include "logicGame/data/helpers/TrolleyHelper.h"
#include "logicGame/event/FieldEvent.h"
#include "logicGame/event/LogicGameEvent.h"
#include "platform/core/Calls.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/StableVector.h"

class GenerateLevels;
class LevelInfoData;

// The board model of one level play. Built from the level record wrapper, stepped through a move by
// the turn controller, read and followed by the board view. It draws nothing: the controller learns
// its next state and the view learns prism packs and combos from the events sent on the model; every
// change of one piece or cell goes out on the static dispatchers of SpeckData and CellData.
//
// The model works in rows and columns; everything outside it speaks in cell numbers (i * cols + j).
// Its operations live in one file per concern:
//   GameData.cpp          set-up, state, primitives, accessors, swap, teardown
//   GameDataMatches.cpp   run scans, labels, special pieces
//   GameDataRemoval.cpp   removal rule, protections, layer hits, blasts, dynamites
//   GameDataScore.cpp     removal and conversion records and their points
//   GameDataPacks.cpp     the resolution step and the playback of its delete packs
//   GameDataGravity.cpp   falls, portals, spawns, rails and trolleys
//   GameDataSpread.cpp    spreading layers and unblocking
//   GameDataMoves.cpp     possible moves, hints and reshuffle
//   GameDataBoosters.cpp  boosters, awards, fuses, dynamites' second blast, end-of-level bombs
class GameData {
  public:
    // Width of the border of -2 before the board; the border after it is twice as wide, so every
    // scan that reads up to three positions beyond an edge stays inside the stored map.
    static constexpr int FENCE = 3;
    // The most rows or columns of a board (a level with more is refused on loading): the scans keep
    // a row's cells as bits of one word.
    static constexpr int MAX_SIDE = 9;

    // Blast patterns.
    static constexpr int RULE_NEAR = 0;
    static constexpr int RULE_UP = 1;
    static constexpr int RULE_DOWN = 2;
    static constexpr int RULE_LEFT = 3;
    static constexpr int RULE_RIGHT = 4;
    static constexpr int RULE_NEAR2 = 5;
    static constexpr int RULE_ALL = 6;

    // The four neighbour offsets (row, column): up, down, right, left.
    using Offset = std::pair<int, int>;
    static constexpr std::array<Offset, 4> listSmallIndex = {{{-1, 0}, {1, 0}, {0, 1}, {0, -1}}};

    using CellList = std::vector<CellData*>;
    // Every possible move: runs a swap would complete, pairs of neighbouring bombs or strips, and
    // prisms beside a piece.
    struct PossibleCombinations {
        std::vector<CellList> runMoves;
        std::vector<CellList> bombPairs;
        std::vector<CellList> prismMoves;
    };

    using LogicDispatcher = platform::EventDispatcher<LogicGameEvent, LogicGameEvent::Type>;
    using FieldDispatcher = platform::EventDispatcher<FieldEvent, FieldEvent::Type>;

    // Kind predicates shared by every concern of the model.
    static constexpr bool isNormalKind(int code) {
        const int k = SpeckCodes::kind(code);
        return k == StaticData::SPEAK_KIND_NORMAL || k == StaticData::SPEAK_KIND_CHEST ||
               k == StaticData::SPEAK_KIND_BARREL || k == StaticData::SPEAK_KIND_GEM ||
               k == StaticData::SPEAK_KIND_PLASTICBOX;
    }
    static constexpr bool isSimpleBomb(int code) {
        const int k = SpeckCodes::kind(code);
        return k == StaticData::SPEAK_KIND_BOMB || k == StaticData::SPEAK_KIND_STRIP_H ||
               k == StaticData::SPEAK_KIND_STRIP_V || k == StaticData::SPEAK_KIND_PRISM;
    }
    static constexpr bool isStrip(int code) {
        const int k = SpeckCodes::kind(code);
        return k == StaticData::SPEAK_KIND_STRIP_H || k == StaticData::SPEAK_KIND_STRIP_V;
    }
    static constexpr bool isBomb(int code) { return SpeckCodes::kind(code) == StaticData::SPEAK_KIND_BOMB; }
    static constexpr bool isPrism(int code) { return code == StaticData::SPEAK_KIND_PRISM; }
    static constexpr bool isTrolley(int code) { return code == StaticData::SPEAK_KIND_TROLLEY; }
    static constexpr bool isSand(int code) { return code == StaticData::SPEAK_KIND_SANDSTONE; }
    static constexpr bool isDynamit(int code) {
        return SpeckCodes::kind(code) == StaticData::SPEAK_KIND_DYNAMITE;
    }
    // Two pieces of one colour. Codes that are no piece (0, -1 and the border's -2) match nothing.
    static constexpr bool sameColor(int code1, int code2) {
        auto colourless = [](int c) { return c <= 0 || isTrolley(c) || isSand(c) || isDynamit(c); };
        return !colourless(code1) && !colourless(code2) &&
               SpeckCodes::color(code1) == SpeckCodes::color(code2);
    }

    // ---- Life -------------------------------------------------------------------------------------
    // Keeps a reference to the wrapper, which must outlive the model (the level screen holds both).
    explicit GameData(LevelInfoData& levelInfo);
    ~GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // Teardown: resets the quota keepers, drops the static dispatchers and the board, and cancels
    // every delayed call and pending callback the model handed out. Safe to call twice.
    void destroy();

    // ---- Read accessors ----------------------------------------------------------------------------
    int rows() const { return _rows; }
    int cols() const { return _cols; }
    bool onBoard(int i, int j) const { return i >= 0 && j >= 0 && i < _rows && j < _cols; }
    // The cell, or null off the board.
    CellData* getCell(int i, int j) { return onBoard(i, j) ? &_fieldOfCells[cellIndex(i, j)] : nullptr; }
    const CellData* getCell(int i, int j) const {
        return onBoard(i, j) ? &_fieldOfCells[cellIndex(i, j)] : nullptr;
    }
    // The cell of a number of this board, or null.
    CellData* getCellByNumber(int cellNumber) {
        return cellNumber >= 0 && cellNumber < _rows * _cols ? &_fieldOfCells[static_cast<size_t>(cellNumber)]
                                                             : nullptr;
    }
    const platform::StableVector<SpeckData>& specks() const { return _fieldOfSpecks; }
    // The record of a piece id, or null for an id that names no record.
    SpeckData* speck(int id) {
        return id >= 0 && static_cast<size_t>(id) < _fieldOfSpecks.size()
                   ? &_fieldOfSpecks[static_cast<size_t>(id)]
                   : nullptr;
    }
    const SpeckData* speck(int id) const { return const_cast<GameData*>(this)->speck(id); }
    int lengthListSpeak() const { return static_cast<int>(_fieldOfSpecks.size()); }
    // The code map: -2 outside the board (also beyond the stored border), -1 a cell without a piece,
    // 0 a cell that has had no place for a piece, else the piece code.
    int mapCode(int i, int j) const { return inMap(i, j) ? _map[mapIndex(i, j)] : OUTSIDE; }
    const CellInfo& cellInfo(int i, int j) const {
        static const CellInfo cleared;
        return inMap(i, j) ? _mapCellInfo[mapIndex(i, j)] : cleared;
    }
    int countCombo() const { return _countCombo; }
    CellData* activePrism() const { return _activePrism; }
    const PacksSpecksToDelete& delPacks() const { return _delPacks; }
    LevelInfoData& levelInfo() const { return *_levelInfo; }
    MovesCounterHelper* infoMoves() const { return _infoMoves.get(); }

    // Events sent on the model: the controller's next state and new piece records, prism blasts and
    // combos.
    LogicDispatcher& logicEvents() { return _logicEvents; }
    FieldDispatcher& fieldEvents() { return _fieldEvents; }

    // ---- Swap (GameData.cpp) -----------------------------------------------------------------------
    // The player's swap of the piece on cellNumber1 onto its neighbour cellNumber2. Answers
    // stCHANGE (true) or stNOCHANGE (false) by event before it returns.
    bool changePlace(int cellNumber1, int cellNumber2);
    // Whether swapping the two cells' pieces is allowed.
    bool isChangePlace(int i1, int j1, int i2, int j2) const;

    // ---- Resolution step (GameDataPacks.cpp) -------------------------------------------------------
    // One resolution step; the swapped cells are marked active, entries below 0 are ignored.
    void deleteGroupsCollection(std::span<const int> cellNumbers = {});

    // ---- Fall tracks (GameDataGravity.cpp) ---------------------------------------------------------
    // The tracks of the last fall computation, played by the board view; the controller clears them.
    FallTracks allTracks;
    // The step being filled.
    TrackStep currentTracks;

    // ---- Possible moves and reshuffle (GameDataMoves.cpp) ------------------------------------------
    // One possible move for the hint, runs preferred; empty when none exists.
    CellList getRandomPossibleCombination();
    // The same into a list the caller keeps, so that the check after every turn allocates nothing.
    void getRandomPossibleCombination(CellList& out);
    // Every possible move; each bomb pair is found from both of its cells.
    PossibleCombinations getPossibleCombinations();
    // The reshuffle of a board without a move: every plain piece gets a new colour, and three of one
    // colour are planted where one swap completes a run, when the board has room for such a pattern.
    void remix();

    // ---- Boosters, awards, fuses, dynamites, end-of-level bombs (GameDataBoosters.cpp) -------------
    // Marks or converts the cells of a booster (cellId -1 for the old man) and names stUSE_BOOSTER;
    // a hamster or cat aimed at no cell of this board changes nothing and names no state.
    // False when the booster is refused (unknown, or aimed off the board): no state is named then.
    bool applyBooster(int cellId, int boosterId);
    // One cell of a secondary-task award; only the hamster's last cell names stUSE_BOOSTER.
    void applyAwardForSecondaryTask(int cellId, int awardId, bool isLast);
    // Turns the cell's piece into the kind in its colour; the cell number, or -1.
    int updateSpeckToBomb(int cellId, int kind);
    // Up to n random cells with plain pieces.
    CellList getRandomNormalCells(int n);
    CellList getAllCellsByType(int kind);
    // Something on the board for the old man to set off.
    bool hasBombs() const;
    // The end-of-level bombs: up to n plain pieces turn into bombs or strips 0.3 s apart on the
    // global clock, then every special piece goes off in one booster turn.
    void addAndBlowBombs(int n);
    // The fuse tick: the first barrel whose fuse reached 0, if any.
    std::optional<MovesCounterHelper::EndGameCounter> checkEndGameCounters();
    bool hasActiveDynamites() const { return !_slowpokeBombs.empty(); }
    void explodeDynamites();

  private:
    friend struct GameDataTestPeer;  // tests reach the private steps through it

    static constexpr int OUTSIDE = -2;

    // ---- Layout of the flat maps ---------------------------------------------------------------------
    size_t cellIndex(int i, int j) const { return static_cast<size_t>(i * _cols + j); }
    int mapStride() const { return _cols + 3 * FENCE; }
    bool inMap(int i, int j) const {
        return i >= -FENCE && j >= -FENCE && i < _rows + 2 * FENCE && j < _cols + 2 * FENCE;
    }
    size_t mapIndex(int i, int j) const {
        return static_cast<size_t>((i + FENCE) * mapStride() + (j + FENCE));
    }
    // The scratch record of a position; beyond the stored border a throwaway record, so that a write
    // there has no effect and no read sees it.
    CellInfo& info(int i, int j) {
        if (inMap(i, j)) return _mapCellInfo[mapIndex(i, j)];
        _outsideInfo = CellInfo{};
        return _outsideInfo;
    }
    int cellNumber(int i, int j) const { return i * _cols + j; }

    // ---- Set-up (GameData.cpp) -----------------------------------------------------------------------
    void initLevel();
    void initOtherFieldParams();
    void createEmptyField();
    void linkPortals();

    // ---- Primitives (GameData.cpp) -------------------------------------------------------------------
    void changeMaps(int i, int j, int code);
    void updateMaps(int i, int j);
    void replaceSpeckOnMap(int i1, int j1, int i2, int j2);
    void createSpeck(int id, int code, CellData& cell);
    void putSpeck(int id, CellData& cell);
    void putCommunicationBombs(int i, int j, int code, int colour = -1);
    void dispatchState(int state, int idCell1 = -1, int idCell2 = -1);

    // ---- Swap (GameData.cpp) -------------------------------------------------------------------------
    struct SwapWindow;
    bool isCanGroup(const SwapWindow& copy, int i, int j) const;
    void applyPairRules(int i1, int j1, int i2, int j2);

    // ---- Runs and special pieces (GameDataMatches.cpp) -----------------------------------------------
    bool findGroupCollection();
    // The columns and rows read the run keys that findGroupCollection fills.
    bool findNearColSome(int column);
    bool findNearRowSome(int row);
    bool findRunsInLine(int line, bool vertical);
    void markRun(int i, int j, int length, bool vertical);
    void convertSpecksToBombs();
    bool putBombs(int i, int j, int code);
    bool putBombIfAlone(int i, int j, int code);
    bool canPutBomb(int i, int j) const;
    void addBombOnMap(int i, int j, int code);
    void markMapDeletedSpecks(int i, int j, int code);
    void putPrismaCell(int i, int j);
    // The position takes part in no run.
    bool speckNotInvolved(int i, int j) const;

    // ---- Removal, layer hits and blasts (GameDataRemoval.cpp) ----------------------------------------
    void deleteCell(int i, int j, bool force = false);
    bool checkSpeckNoDelete(int i, int j);
    bool speckLifeRemoved(int i, int j);
    SpeckData* getSpeckData(int i, int j);
    void convertGemToNormal(int i, int j);
    void convertBoxToSpeck(int i, int j, int dropId);
    void convertBoxToStopper(int i, int j, int layerCode);
    bool cellBlowUpThings(int i, int j);
    void blowUp(int i, int j);
    void addSpeckAfterBlow(int i, int j);
    void sendBahNearCells(int i, int j);
    void deleteSpeck(int i, int j);
    void conversionDeleteCell(int i, int j, int code);
    void putAddCell(int i, int j, int code, bool forceNew = false);
    void detonateBomb(int i, int j, int code);
    void kindBombFirstBlowUpNow(int i, int j, int code);
    void setDeletePartCellsRule(int i, int j, int rule, int di = 0, int dj = 0);
    void sendDelete(int ti, int tj, int oi, int oj);
    // kinds: none for the plain prism, one for the prism bomb, two for the prism split.
    void setDeletePartCellsOneColors(int i, int j, std::span<const int> kinds);
    SlowpokeBomb& createSlowpokeBomb(int id, int speckId, int code, int colour);
    // The colour of the leftmost coloured piece in the lowest row that holds one, -1 for none.
    int lowestRowColour() const;
    // Cells a colour blast converted and removes after its prism pack, as cell numbers. Nested colour
    // blasts stack their cells on top and take them off again.
    std::vector<int> _notedCells;

    // ---- Records and points (GameDataScore.cpp) ------------------------------------------------------
    DeletedInfo getPlayedOperationInfo(const CellData& cell, const CellInfo& info, int code,
                                       bool conversion = false);
    int getScore(const CellInfo& info, int code);
    static int getScoreForSpeck(int kind);

    // ---- Resolution step and playback (GameDataPacks.cpp) --------------------------------------------
    // The model phase of a step up to its end: runs, special pieces, removals, scratch cleared.
    void collectGroups(std::span<const int> cellNumbers);
    void markSpecksToDelete();
    void clearMapCellInfo();
    void finishCollectioning();
    void deleteNextPack();
    void deletePackSpecks(const std::vector<DeletedInfo>& records);
    void deleteSpecks(const std::vector<DeletedInfo>& records);
    void convertOrRemoveSpeck(const DeletedInfo& record);
    void deletePrismaPack(std::vector<DeletedInfo> records);

    // ---- Falls, portals, spawns, rails and trolleys (GameDataGravity.cpp) ----------------------------
    // The whole fall computation; names stDOWN (after a delay) or stEND_DELETE.
    void fullDown();
    void checkDeleteTrolleys();
    int findEmptySpeckVector(int code, bool forceNew = false);
    void trackSpeck(int fromI, int fromJ, int toI, int toJ, bool portal = false);
    void trackNewSpeck(int i, int j, int spawnRow);
    bool trolleyMoved();
    bool canCellMove(int i, int j) const;
    bool cellWaitSpeck(int i, int j) const;
    bool isCellStopper(int i, int j) const;
    void changePlaceSpeck(int fromI, int fromJ, int toI, int toJ);
    // The rail paths of the trolleys, built from the cell grid at the end of set-up.
    void initRailPaths();
    // Cycles of falls and slides in one computation; the next computation goes on from there.
    static constexpr int MAX_FALL_CYCLES = 17;
    // Runs of the three fall passes in one cycle. Falls that need more only arise from a portal that
    // leads back into its own entry, which would otherwise pass pieces round for ever.
    int maxFallPasses() const { return 2 * _rows * _cols + _rows; }
    // One pass each; true when it moved anything.
    bool portalPass();
    bool straightPass();
    bool spawnPass();
    bool diagonalPass();
    // The diagonal side a blocking position tries first (true: the right-hand upper neighbour),
    // drawn the first time the position is used.
    bool preferRight(int i, int j);
    bool holdsTrolley(int i, int j) const { return mapCode(i, j) == StaticData::SPEAK_KIND_TROLLEY; }
    TrolleyHelper::Cells railCells() const { return {_fieldOfCells, _rows, _cols}; }
    // What the passes ask of a board cell. Layers do not change during a computation, so the cells
    // are read once at its start and the passes then read one byte and the code map per position.
    enum FallKind : uint8_t {
        FALL_STOPPER = 1u << 0,   // holds no movable piece
        FALL_WAITABLE = 1u << 1,  // takes a piece when it has none
        FALL_RAIL = 1u << 2,
        FALL_BLOCKS = 1u << 3,  // a stopper, or a top cell of a column without a spawn cell
    };
    void readFallKinds();
    uint8_t fallKind(int i, int j) const { return _fallKinds[cellIndex(i, j)]; }
    // canCellMove and cellWaitSpeck for the passes; the first takes a position on the board.
    bool fallMovable(int i, int j) const {
        return _map[mapIndex(i, j)] > 0 && !(fallKind(i, j) & FALL_STOPPER);
    }
    bool fallWaits(int i, int j) const {
        return onBoard(i, j) && _map[mapIndex(i, j)] <= 0 && (fallKind(i, j) & FALL_WAITABLE);
    }
    // A piece held in its cell by a layer over it (ice, staples).
    bool fallLocked(int i, int j) const {
        return onBoard(i, j) && _map[mapIndex(i, j)] > 0 && (fallKind(i, j) & FALL_STOPPER) &&
               (fallKind(i, j) & FALL_WAITABLE);
    }

    // ---- Spreading layers (GameDataSpread.cpp) -------------------------------------------------------
    void generateElements();
    bool propGenerate(int i, int j, int code);
    bool generateTileNearTile(std::span<const Offset> offsets, int code);
    void unblockSomeCells();
    // A spread's suitable neighbour (without the chest rule); (i, j) is on the board.
    bool canTakeSpread(int i, int j, int code) const;
    // Puts the spread code on the cell; oil swallows the cell's piece.
    void spreadOnto(int i, int j, int code);
    // The neighbour offsets that spreading shuffles in place, one permutation after the other.
    std::array<Offset, 4> _spreadOffsets = listSmallIndex;
    std::vector<int> _tileCells;  // the tile generator's fallback, kept between turns

    // ---- Possible moves and reshuffle (GameDataMoves.cpp) --------------------------------------------
    // What every position within two of the board is to the move search, one byte each, filled at
    // the start of a scan: the colour a run sees there (0 where no run counts the position) and
    // whether its piece may move, pair as a bomb, or go off as a prism or beside one.
    enum MoveKey : uint8_t {
        MK_COLOUR = 0x0f,
        MK_MOVER = 0x10,
        MK_BOMB = 0x20,
        MK_PRISM = 0x40,
        MK_PRISM_PARTNER = 0x80,
    };
    static constexpr int MOVE_BORDER = 2;
    int moveStride() const { return _cols + 2 * MOVE_BORDER; }
    size_t moveIndex(int i, int j) const {
        return static_cast<size_t>((i + MOVE_BORDER) * moveStride() + (j + MOVE_BORDER));
    }
    void fillMoveKeys();
    // The part of a move key that the piece code alone decides: its colour bits, and the other bits
    // the piece has while no layer holds it. Looked up for the codes below the table's size (every
    // piece code is).
    struct CodeMoveKey {
        uint8_t colour = 0;
        uint8_t free = 0;
    };
    static CodeMoveKey codeMoveKey(int code);
    static constexpr int CODE_MOVE_KEYS_SIZE = 256;
    static const std::array<CodeMoveKey, CODE_MOVE_KEYS_SIZE> CODE_MOVE_KEYS;
    // A possible move of two or three cells.
    struct FoundMove {
        std::array<CellData*, 3> cells{};
        uint8_t size = 0;
    };
    // Every possible move into the lists below, in the order getPossibleCombinations gives them.
    void findPossibleMoves();
    // Per board row, a bit per column: the cells whose run moves must be searched again, because a
    // key in the 5 x 5 square around them differs from the last scan's (every cell when there is
    // nothing to compare with).
    using RowBits = std::array<uint32_t, MAX_SIDE>;
    RowBits staleCells() const;
    // Per partner direction (in the order of listSmallIndex), the colours that would complete a
    // line through (i, j) without the partner's place: the pairs of like neighbours on its row and
    // column, a bit per colour.
    std::array<uint16_t, 4> lineColours(int i, int j) const;
    // A bit per direction of listSmallIndex: whether the swap of (i, j) with its neighbour there
    // may complete a line; clear only when the window search would find none.
    uint32_t lineUpDirections(int i, int j) const;
    // The run search reads the keys of the scan that calls it.
    FoundMove getCombination(int i1, int j1, int i2, int j2);
    // The 5 x 5 window around (i, j) after the swap: bit r * 5 + c is set when the position
    // (i - 2 + r, j - 2 + c) counts for the run.
    using RunWindow = uint32_t;
    // Three set bits in a row or a column of the window.
    static bool holdsLine(RunWindow window);
    FoundMove findCombinationFrom(RunWindow window, int i, int j, int i2, int j2);
    // The reshuffle's collected cells, with the index of each by cell number (-1 for none).
    struct RemixCells {
        std::vector<StaticData::CellIJ> cells;
        std::vector<int> indexOf;
    };
    // An entry of a reshuffle pattern: a collected cell (its index) or a position on the board.
    struct RemixEntry {
        int collected = -1;
        StaticData::CellIJ at{-1, -1};
    };
    // What a place must offer besides the fit: `clear`, planting completes no line of three with
    // the pieces of the colour already standing; `playable`, the swap can be made and completes the line.
    struct RemixDemands {
        bool playable = false;
        bool clear = false;
    };
    std::vector<RemixEntry> getCells100(const RemixCells& collected, size_t k, int colour,
                                        RemixDemands demands) const;
    // Planting the colour on the pattern's collected cells completes a line of three.
    bool plantsARun(const std::vector<RemixEntry>& pattern, int colour) const;
    // Once planted, moving the pattern's `mover` into `e` completes its line.
    bool remixSwapWorks(const std::vector<RemixEntry>& pattern, size_t mover, StaticData::CellIJ e,
                        int colour) const;
    int getEmptyCellInIdxArr(const RemixCells& collected, int i, int j) const;
    // The colour the reshuffle plants.
    int remixColour() const;

    // ---- Boosters, awards, fuses, dynamites, end-of-level bombs (GameDataBoosters.cpp) ---------------
    void applyHamsterBooster(int cellId, int combinationId);
    void applyOldManBooster(int combinationId);
    void applyCatBooster(int cellId, int combinationId);
    void addNextBomb(CellList cells);

    // ---- Delayed calls and callbacks handed out (GameData.cpp) ---------------------------------------
    // A call on the global clock that teardown cancels.
    void callLater(double seconds, std::function<void()> fn);
    // A callback for others to call later (the prism pack's); inert after teardown.
    template <class F>
    auto guarded(F f) const {
        return _life.guard(std::move(f));
    }

    // ---- State ---------------------------------------------------------------------------------------
    LevelInfoData* _levelInfo;
    std::unique_ptr<GenerateLevels> generateLevel;
    // The cells, row-major: the cell (i, j) is at i * cols + j, which is also its number.
    std::vector<CellData> _fieldOfCells;
    // Every piece record of the play, by id; only grows, and records keep their addresses.
    platform::StableVector<SpeckData> _fieldOfSpecks;
    // The code map and the scratch records, over rows -FENCE .. rows + 2 * FENCE - 1 and the same for
    // columns, row-major.
    std::vector<int> _map;
    std::vector<CellInfo> _mapCellInfo;
    CellInfo _outsideInfo;  // the throwaway record
    int _rows = 0;
    int _cols = 0;
    AncillaryData anc;
    int _countCombo = 0;
    PacksSpecksToDelete _delPacks;
    std::vector<SlowpokeBomb> _slowpokeBombs;  // armed dynamites
    std::vector<SlowpokeBomb> _newSlowpokes;   // made since the last fall computation
    CellData* _activePrism = nullptr;
    std::unique_ptr<MovesCounterHelper> _infoMoves;
    // Fall computation: whether a blast happened since the last one, the diagonal preference per
    // blocking position (-1 undrawn, 0 left first, 1 right first; row-major over the board) and the
    // new pieces per column.
    bool _waitBombBlows = false;
    std::vector<int8_t> _queueDir;
    std::vector<int> _prevNewCountDowns;
    // Per column, the row of its spawn cell, -1 for none; per cell its FallKind bits; the portal
    // entries in the order the portal pass visits them. All found at the start of each computation.
    std::vector<int> _spawnRows;
    std::vector<uint8_t> _fallKinds;
    std::vector<int> _portalEntries;
    // Whether any position may block (a stopper, a top cell without a spawn, a trolley); without one
    // the diagonal pass has nothing to do.
    bool _fallBlockers = false;
    // Slots appended for new pieces and not placed yet, lowest id first.
    std::vector<int> _takeableIds;
    // Run scans: what each board position is to them, filled at the start of every scan.
    std::vector<uint8_t> _runKeys;
    // Possible-move scans: MoveKey bytes over the board and a border of MOVE_BORDER; whether three
    // of a colour already stand in a line by those keys; the moves found, kept between scans.
    std::vector<uint8_t> _moveKeys;
    bool _lineStanding = false;
    std::vector<FoundMove> _runMoves, _bombPairs, _prismMoves;
    // The keys of the scan before, for staleCells; empty before the first scan.
    std::vector<uint8_t> _lastMoveKeys;
    // Per cell, the run moves from it in the order of listSmallIndex, as the last scan that
    // searched the cell found them.
    struct CellRuns {
        std::array<FoundMove, 4> moves{};
        uint8_t count = 0;
    };
    std::vector<CellRuns> _cellRuns;

    LogicDispatcher _logicEvents;
    FieldDispatcher _fieldEvents;
    platform::LifeToken _life;
    std::vector<platform::CallHandle> _calls;
    bool _destroyed = false;
};
