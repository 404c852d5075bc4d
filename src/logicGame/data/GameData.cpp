#include "logicGame/data/GameData.h"

#include <cstdlib>
#include <string>

#include "AppLog.h"
#include "logicGame/data/businessLogic/GenerateLevels.h"
#include "logicGame/data/helpers/AddMovesHelper.h"
#include "logicGame/data/helpers/BarrelHelper.h"
#include "logicGame/data/helpers/BoxHelper.h"
#include "logicGame/data/helpers/GemHelper.h"
#include "logicGame/data/helpers/SandstoneHelper.h"
#include "logicGame/data/helpers/SpawnQuotas.h"
#include "logicGame/data/helpers/TrolleyHelper.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/manager/GameControllerMath3.h"

static_assert(GameData::MAX_SIDE == LevelInfoData::MAX_BOARD_SIDE);

namespace {

std::string cellText(int i, int j) {
    return "(" + std::to_string(i) + ", " + std::to_string(j) + ")";
}

}  // namespace

// ---- Life -----------------------------------------------------------------------------------------

GameData::GameData(LevelInfoData& levelInfo) : _levelInfo(&levelInfo) {
    _infoMoves = std::make_unique<MovesCounterHelper>();
    SpeckData::intiDispatcher();
    CellData::initStatic();
    initLevel();
}

GameData::~GameData() {
    destroy();
}

void GameData::destroy() {
    if (_destroyed) return;
    _destroyed = true;
    // Nothing the model armed may run once it is gone: its delayed calls are cancelled and the
    // callbacks it handed out (prism packs) turn inert.
    for (platform::CallHandle& h : _calls) h.cancel();
    _calls.clear();
    _life.revoke();

    if (_infoMoves) {
        _infoMoves->destroy();
        _infoMoves.reset();
    }
    // A level without one of the spawn configurations must never inherit it from this one.
    SpawnQuotas::destroyAll();

    SpeckData::destroyDispatcher();
    CellData::destroyStatic();

    _activePrism = nullptr;
    _fieldOfCells.clear();
    _fieldOfSpecks.clear();
    _countCombo = 0;
    _map.clear();
    _mapCellInfo.clear();
    if (generateLevel) {
        generateLevel->destroy();
        generateLevel.reset();
    }
    // From here on every lookup answers as off the board.
    _rows = 0;
    _cols = 0;
}

// ---- Set-up ---------------------------------------------------------------------------------------

void GameData::initLevel() {
    _delPacks.reset();
    _countCombo = 0;

    initOtherFieldParams();
    createEmptyField();
    // A fall's steps (the trolleys' and the rest) hold each piece once: the cells bound them.
    const size_t cells = static_cast<size_t>(_rows * _cols);
    currentTracks.reserve(cells);
    allTracks.reserve(2, cells);

    _slowpokeBombs.clear();
    _newSlowpokes.clear();
    anc = AncillaryData{};

    const std::vector<int>& start = generateLevel->generateMap(_levelInfo->fixedMap());

    const size_t positions = static_cast<size_t>(mapStride() * (_rows + 3 * FENCE));
    _map.assign(positions, OUTSIDE);
    _mapCellInfo.assign(positions, CellInfo{});
    for (int i = 0; i < _rows; ++i)
        for (int j = 0; j < _cols; ++j) _map[mapIndex(i, j)] = start[cellIndex(i, j)];

    // A cell that starts empty gets a record of code -1 that no cell points to, so record ids stay
    // in step with the board view's list of piece views.
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _cols; ++j) {
            CellData& cell = _fieldOfCells[cellIndex(i, j)];
            if (!cell.isAvailableForSpeck()) continue;
            const int id = lengthListSpeak();
            const int code = _map[mapIndex(i, j)];
            _fieldOfSpecks.emplace_back(id, code, i, j);
            if (code != StaticData::START_SPECK_EMPTY) cell.speckId = id;
        }
    }

    _queueDir.assign(static_cast<size_t>(_rows * _cols), -1);
    _prevNewCountDowns.assign(static_cast<size_t>(_cols), 0);
    initRailPaths();
}

void GameData::initOtherFieldParams() {
    // Every keeper starts from nothing, so only the configurations of this level are in force.
    SpawnQuotas::destroyAll();

    const LevelInfoData& level = *_levelInfo;
    if (const nlohmann::json* conf = level.trolleyConf()) TrolleyHelper::initRails(*conf);
    if (const nlohmann::json* conf = level.barrelConf()) BarrelHelper::init(*conf);
    if (const nlohmann::json* conf = level.gemConf()) GemHelper::init(*conf);
    if (const nlohmann::json* conf = level.boxConf()) BoxHelper::init(*conf);
    if (const nlohmann::json* conf = level.sandstoneConf()) SandstoneHelper::init(*conf);
    if (const nlohmann::json* conf = level.moveChipSpawn()) AddMovesHelper::init(*conf);
}

void GameData::createEmptyField() {
    const auto& tileMap = _levelInfo->tileMap();
    _rows = static_cast<int>(tileMap.size());
    _cols = _rows > 0 ? static_cast<int>(tileMap[0].size()) : 0;

    StaticData::resetNumCells();
    _fieldOfCells.clear();
    // Cells are linked by address (portals, the active prism), so the grid never reallocates.
    _fieldOfCells.reserve(static_cast<size_t>(_rows * _cols));
    std::vector<std::vector<int>> liveCells(static_cast<size_t>(_rows),
                                            std::vector<int>(static_cast<size_t>(_cols)));
    std::vector<std::vector<int>> fixedMap(static_cast<size_t>(_rows),
                                           std::vector<int>(static_cast<size_t>(_cols)));
    for (int i = 0; i < _rows; ++i) {
        const auto& row = tileMap[static_cast<size_t>(i)];
        for (int j = 0; j < _cols; ++j) {
            // A short row of a broken record reads as holes rather than past its end.
            std::vector<int> layers = static_cast<size_t>(j) < row.size()
                                          ? row[static_cast<size_t>(j)]
                                          : std::vector<int>{StaticData::NO_CELL};
            const int id = cellNumber(i, j);
            const CellData& cell = _fieldOfCells.emplace_back(id, i, j, std::move(layers));
            StaticData::createNumCells(i, j, id);
            liveCells[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                cell.stopperNoSpeck() || cell.isEmptyCell() ? 0 : 1;
            fixedMap[static_cast<size_t>(i)][static_cast<size_t>(j)] = cell.fixedSpeackType();
        }
    }
    _levelInfo->setFixedMap(std::move(fixedMap));

    const std::vector<int>& seed = _levelInfo->randomSeed();
    generateLevel =
        std::make_unique<GenerateLevels>(static_cast<int>(_levelInfo->numberOfColours()), seed, liveCells);
    linkPortals();
}

void GameData::linkPortals() {
    const std::vector<LevelInfoData::Portal>& portals = _levelInfo->portals();
    for (size_t k = 0; k < portals.size(); ++k) {
        const LevelInfoData::Portal& p = portals[k];
        CellData* enter = getCell(p.enterI, p.enterJ);
        CellData* exit = getCell(p.exitI, p.exitJ);
        if (!enter || !exit) {
            AppLog::tr("[GameData] portal", k, "ignored: its cells are not on the board");
            continue;
        }
        enter->portals = exit;
        AppLog::tr("[GameData] portal", k, "enter", cellText(p.enterI, p.enterJ), "exit",
                   cellText(p.exitI, p.exitJ));
    }
}

// ---- Primitives -----------------------------------------------------------------------------------

void GameData::changeMaps(int i, int j, int code) {
    if (!onBoard(i, j)) return;
    generateLevel->setSpeck(i, j, code);
    updateMaps(i, j);
}

void GameData::updateMaps(int i, int j) {
    if (!onBoard(i, j)) return;
    const int code = generateLevel->getSpeck(i, j);
    _map[mapIndex(i, j)] = code;
    if (SpeckData* s = speck(_fieldOfCells[cellIndex(i, j)].speckId)) {
        s->type = code;
        // The spare lives are the chest's: a chest turned into another piece (by the cat, an award)
        // goes on its first hit, as that piece would.
        if (s->lives > 1 && SpeckCodes::kind(code) != StaticData::SPEAK_KIND_CHEST) s->lives = 1;
    }
}

void GameData::replaceSpeckOnMap(int i1, int j1, int i2, int j2) {
    if (!onBoard(i1, j1) || !onBoard(i2, j2)) return;
    generateLevel->replaceSpeck(i1, j1, i2, j2);
    updateMaps(i1, j1);
    updateMaps(i2, j2);
}

void GameData::createSpeck(int id, int code, CellData& cell) {
    SpeckData* s = speck(id);
    if (!s) {
        AppLog::tr("[GameData] createSpeck :: no piece record", id);
        return;
    }
    s->create(cell.coordI(), cell.coordJ(), code);
    cell.speckId = id;
}

void GameData::putSpeck(int id, CellData& cell) {
    SpeckData* s = speck(id);
    if (!s) {
        AppLog::tr("[GameData] putSpeck :: no piece record", id);
        return;
    }
    s->putOn(cell.coordI(), cell.coordJ());
    cell.speckId = id;
}

void GameData::putCommunicationBombs(int i, int j, int code, int colour) {
    CellData* cell = getCell(i, j);
    if (!cell) return;
    changeMaps(i, j, code);
    CellInfo& ci = info(i, j);
    ci.label = CellInfo::DEL_NORMAL;
    ci.idCombination = anc.nextIdCombination();
    ci.kindCombination = SpeckCodes::kind(code);
    if (colour != -1) ci.color = colour;
    if (code == StaticData::SPEAK_KIND_PRISM || code == StaticData::SPEAK_KIND_PRISM_BOMB ||
        code == StaticData::SPEAK_KIND_PRISM_SPLIT)
        _activePrism = cell;
}

void GameData::dispatchState(int state, int idCell1, int idCell2) {
    _logicEvents.dispatch(LogicGameEvent::CHANGE_STATE,
                          LogicGameEvent(state, LogicGameEvent::CHANGE_STATE, idCell1, idCell2));
}

// ---- Swap -----------------------------------------------------------------------------------------

// The codes of the 7 x 7 square around the swap's first cell, border values included; positions
// beyond it read as outside the board.
struct GameData::SwapWindow {
    static constexpr int HALF = 3;
    static constexpr int SIDE = 2 * HALF + 1;
    int ci;
    int cj;
    std::array<int, SIDE * SIDE> codes;

    bool holds(int i, int j) const { return std::abs(i - ci) <= HALF && std::abs(j - cj) <= HALF; }
    int& at(int i, int j) { return codes[static_cast<size_t>((i - ci + HALF) * SIDE + (j - cj + HALF))]; }
    int at(int i, int j) const {
        return holds(i, j) ? codes[static_cast<size_t>((i - ci + HALF) * SIDE + (j - cj + HALF))] : OUTSIDE;
    }
};

bool GameData::isChangePlace(int i1, int j1, int i2, int j2) const {
    const int code1 = mapCode(i1, j1);
    const int code2 = mapCode(i2, j2);
    if (SpeckCodes::color(code1) == StaticData::SPEAKS_TYPE_HAVE_NOT_COLOR ||
        SpeckCodes::color(code2) == StaticData::SPEAKS_TYPE_HAVE_NOT_COLOR)
        return true;
    if (isTrolley(code1) || isSand(code1) || isTrolley(code2) || isSand(code2)) return false;
    if (isSimpleBomb(code1) && isSimpleBomb(code2)) return true;

    SwapWindow copy{i1, j1, {}};
    for (int i = i1 - SwapWindow::HALF; i <= i1 + SwapWindow::HALF; ++i)
        for (int j = j1 - SwapWindow::HALF; j <= j1 + SwapWindow::HALF; ++j) copy.at(i, j) = mapCode(i, j);
    if (copy.holds(i2, j2)) std::swap(copy.at(i1, j1), copy.at(i2, j2));
    return isCanGroup(copy, i1, j1) || isCanGroup(copy, i2, j2);
}

bool GameData::isCanGroup(const SwapWindow& copy, int i, int j) const {
    const CellData* centre = getCell(i, j);
    if (!centre || !centre->used()) return false;  // no position of the window can count then
    const int c = copy.at(i, j);
    // The 5 x 5 square around the cell as bits, read whole: a line is found wherever it lies.
    RunWindow window = 0;
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 5; ++k) {
            const CellData* cell = getCell(i - 2 + r, j - 2 + k);
            const bool counts = cell && cell->used() && sameColor(copy.at(i - 2 + r, j - 2 + k), c);
            window |= static_cast<RunWindow>(counts) << (r * 5 + k);
        }
    return holdsLine(window);
}

bool GameData::changePlace(int cellNumber1, int cellNumber2) {
    // Reached from touches: a request that does not name two neighbouring pieces of this board
    // changes nothing and only gives the controller its answer.
    CellData* cell1 = getCellByNumber(cellNumber1);
    CellData* cell2 = getCellByNumber(cellNumber2);
    SpeckData* piece1 = cell1 ? speck(cell1->speckId) : nullptr;
    SpeckData* piece2 = cell2 ? speck(cell2->speckId) : nullptr;
    const bool neighbours =
        cell1 && cell2 &&
        std::abs(cell1->coordI() - cell2->coordI()) + std::abs(cell1->coordJ() - cell2->coordJ()) == 1;
    if (!neighbours || !piece1 || !piece2 || mapCode(cell1->coordI(), cell1->coordJ()) <= 0 ||
        mapCode(cell2->coordI(), cell2->coordJ()) <= 0) {
        AppLog::tr("[GameData] changePlace :: refused, cells", cellNumber1, cellNumber2,
                   "are not two neighbouring pieces of this board");
        dispatchState(GameControllerMath3::stNOCHANGE);
        return false;
    }

    _countCombo = 0;
    const int i1 = cell1->coordI(), j1 = cell1->coordJ();
    const int i2 = cell2->coordI(), j2 = cell2->coordJ();
    if (AppLog::keeping())
        AppLog::tr("[GameData] changePlace :: coords = " + cellText(i1, j1), cellText(i2, j2),
                   "types =", mapCode(i1, j1), mapCode(i2, j2));

    if (!isChangePlace(i1, j1, i2, j2)) {
        piece1->back();
        piece2->back();
        dispatchState(GameControllerMath3::stNOCHANGE);
        return false;
    }

    piece1->changePlace(i2, j2);
    piece2->changePlace(i1, j1);
    std::swap(cell1->speckId, cell2->speckId);
    replaceSpeckOnMap(i1, j1, i2, j2);
    applyPairRules(i1, j1, i2, j2);

    dispatchState(GameControllerMath3::stCHANGE, cellNumber1, cellNumber2);
    return true;
}

void GameData::applyPairRules(int i1, int j1, int i2, int j2) {
    // A is now on the first cell, B on the second. A code changed by one rule fits no later one,
    // so at most one rule acts.
    const int a = mapCode(i1, j1);
    const int b = mapCode(i2, j2);
    const int colourA = SpeckCodes::color(a);
    const int colourB = SpeckCodes::color(b);
    if (isStrip(a) && isStrip(b)) {
        changeMaps(i1, j1, colourA);
        putCommunicationBombs(i2, j2, StaticData::SPEAK_KIND_STRIP_HV + colourB);
    } else if ((isBomb(a) && isStrip(b)) || (isStrip(a) && isBomb(b))) {
        changeMaps(i1, j1, colourA);
        putCommunicationBombs(i2, j2, StaticData::SPEAK_KIND_MEGA3 + colourB);
    } else if (isBomb(a) && isBomb(b)) {
        changeMaps(i1, j1, colourA);
        putCommunicationBombs(i2, j2, StaticData::SPEAK_KIND_BOMB_MEGA2 + colourB);
    } else if ((isPrism(a) && (isStrip(b) || isBomb(b))) || (isPrism(b) && (isStrip(a) || isBomb(a)))) {
        const bool prismFirst = isPrism(a);
        const int partner = prismFirst ? b : a;
        const int kind =
            isStrip(partner) ? StaticData::SPEAK_KIND_PRISM_SPLIT : StaticData::SPEAK_KIND_PRISM_BOMB;
        if (prismFirst) {
            putCommunicationBombs(i1, j1, kind, SpeckCodes::color(partner));
            info(i2, j2).prismMarked = true;
        } else {
            putCommunicationBombs(i2, j2, kind, SpeckCodes::color(partner));
            info(i1, j1).prismMarked = true;
        }
    } else if (isPrism(a) && isPrism(b)) {
        putCommunicationBombs(i2, j2, StaticData::SPEAK_KIND_PRISM_PRISM);
    } else if (isPrism(b) && isNormalKind(a)) {
        info(i1, j1).prismMarked = true;
        putCommunicationBombs(i2, j2, StaticData::SPEAK_KIND_PRISM, colourA);
    } else if (isPrism(a) && isNormalKind(b)) {
        putCommunicationBombs(i1, j1, StaticData::SPEAK_KIND_PRISM, colourB);
        info(i2, j2).prismMarked = true;
    }
}

// ---- Delayed calls --------------------------------------------------------------------------------

void GameData::callLater(double seconds, std::function<void()> fn) {
    std::erase_if(_calls, [](const platform::CallHandle& h) { return !h.pending(); });
    // No guard: destroy() cancels every pending call, and a guard's token would not fit the
    // call's inline storage, costing an allocation a turn.
    _calls.push_back(platform::Clocks::global().delayedCall(seconds, std::move(fn)));
}
