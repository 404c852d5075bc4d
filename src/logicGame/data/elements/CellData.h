#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "logicGame/StaticData.h"
#include "logicGame/data/elements/RuleData.h"
#include "logicGame/event/CellEvent.h"
#include "platform/core/EventDispatcher.h"

// One cell of the board: its place, its list of layer codes, the flags and rules that follow from
// the list, the piece standing on it and, for a portal entry, the exit cell. A layer breaks into
// its successor here and a spreading layer is added here; each change goes out at once on the
// static dispatcher, keyed by the cell's number.
class CellData {
  public:
    using Dispatcher = platform::EventDispatcher<CellEvent, int>;

    // Per level: the dispatcher, spread counters from GEN_COUNTERS and an empty broken list.
    static void initStatic();
    static void destroyStatic();
    static Dispatcher* dispatcher() { return _dispatcher.get(); }
    // Starts a new wave: every cell may break one layer again.
    static void reset();
    // After a spreading pass: the counters of the codes that spread go to 0, the others grow by 1.
    static void resetGenerateCounters(std::span<const int> spreadCodes);
    // The spread counter of a code, -1 when the code has none.
    static int generateCounter(int code);

    CellData(int id, int row, int column, std::vector<int> layers);

    int id() const { return _id; }
    int coordI() const { return _coordI; }
    int coordJ() const { return _coordJ; }
    // The start value: -1 starts empty, 0 takes a generated piece, else the fixed piece code.
    int fixedSpeackType() const { return _fixedSpeackType; }
    const std::vector<int>& propertiesSets() const { return _propertiesSets; }
    // The flags: the union of the property sets of the list's codes (StaticData::PropertyBit).
    StaticData::PropertyMask objProperties() const { return _flags; }
    const std::vector<RuleData>& ruleUse() const { return _ruleUse; }

    // The piece standing on the cell, -1 for none; kept by the board model.
    int speckId = -1;
    // For a portal entry, the linked exit cell.
    CellData* portals = nullptr;

    // Breaks the highest layer that has a break rule, unless this cell already broke one in the
    // current wave. True when a layer broke.
    bool explodeCell();
    // The code the cell may spread now, or -1.
    int generateNewCellType() const;
    // Adds a spreading layer (once, at the end of the list).
    void setNewCellType(int code);
    // The list holds the code.
    bool hasProperty(int code) const;
    bool brokenInThisWave() const { return _brokenWave == _wave; }

    // The first code 10..99 of the list, -1 for none.
    int firstLayersType() const;
    // The first code 100..999 of the list, -1 for none.
    int thirdLayerType() const;

    bool bang() const { return _flags & StaticData::PB_BANG; }
    bool bangNear() const { return _flags & StaticData::PB_BANG_NEAR; }
    bool bangBooster() const { return _flags & StaticData::PB_BANG_BOOSTER; }
    bool used() const { return !(_flags & StaticData::PB_NOT_USED); }
    bool move() const { return _flags & StaticData::PB_MOVE; }
    bool generator() const { return _flags & StaticData::PB_GENERATOR; }

    bool isEmptyCell() const { return _layerKinds & HOLE; }
    bool stopperNoSpeck() const { return _flags & StaticData::PB_STOPPER_NO_SPECK; }
    bool stopperWithSpeck() const { return _flags & StaticData::PB_STOPPER_WITH_SPECK; }
    bool isStopper() const { return stopperNoSpeck() || stopperWithSpeck() || isEmptyCell(); }
    bool isAvailableForSpeck() const { return speckId == -1 && (!isStopper() || stopperWithSpeck()); }
    bool isAvailableForBooster() const { return isStaples() || bangBooster(); }
    bool isStaples() const { return _layerKinds & STAPLES; }
    bool isTile() const { return _layerKinds & TILE; }
    bool isTileGenerator() const { return _layerKinds & TILE_GENERATOR; }
    bool isGeneratorMachine() const { return _layerKinds & GENERATOR_MACHINE; }
    bool isGround() const { return _layerKinds & GROUND; }
    bool isPortal() const { return _flags & (StaticData::PB_PORTAL_ENTER | StaticData::PB_PORTAL_EXIT); }
    bool isColumn() const { return _flags & StaticData::PB_COLUMN; }
    bool isBaseColumn() const {
        return (_flags & StaticData::PB_COLUMN) && !(_flags & StaticData::PB_BANG_NEAR);
    }
    bool isSpawn() const { return _flags & (StaticData::PB_SPAWN | StaticData::PB_SPAWN_TROLLEY); }
    bool isSpawnTrolley() const { return _flags & StaticData::PB_SPAWN_TROLLEY; }
    bool isRail() const { return _flags & StaticData::PB_RAILS; }

    // The cell views' teardown: the cell answers to no number and holds no piece any more.
    void destroy();

  private:
    // Which of the layers that the getters ask about the list holds, kept with the flags so that
    // the board's scans read one byte instead of the list.
    enum LayerKind : uint8_t {
        HOLE = 1u << 0,
        STAPLES = 1u << 1,
        TILE = 1u << 2,
        TILE_GENERATOR = 1u << 3,
        GENERATOR_MACHINE = 1u << 4,
        GROUND = 1u << 5,
    };

    struct SpreadCounter {
        int code;
        int value;
    };

    void deriveFlagsAndRules();
    void send(CellEvent::Change change, int explodedCode = -1) const;
    static SpreadCounter* findCounter(int code);

    static inline std::unique_ptr<Dispatcher> _dispatcher;
    static inline std::vector<SpreadCounter> _counterGenObj;
    // The broken list, kept as a wave number: a cell is on it when it broke in the current wave.
    static inline uint64_t _wave = 1;

    int _id;
    int _coordI;
    int _coordJ;
    int _fixedSpeackType;
    StaticData::PropertyMask _flags = 0;
    uint8_t _layerKinds = 0;
    uint64_t _brokenWave = 0;
    std::vector<int> _propertiesSets;
    std::vector<RuleData> _ruleUse;
};
