#include <algorithm>
#include <optional>
#include <vector>

#include "AppLog.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/businessLogic/GenerateLevels.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/manager/GameControllerMath3.h"
#include "platform/core/Random.h"

// Falls, portals, spawns, rails and trolleys, and the tracks the board view plays.
//
// Every move changes the model at once and is written into the current track step; the view plays
// the steps afterwards. The scans run from the bottom row up and each row from the right, so that
// a whole column moves down by one cell in one pass.

namespace {

// The fall state's delay after a removal that set off a blast, a dynamite or a trolley, and after
// any other.
constexpr double DOWN_DELAY_AFTER_BLAST = 0.5;
constexpr double DOWN_DELAY = 0.1;

}  // namespace

void GameData::fullDown() {
    AppLog::tr("[GameData] fullDown");
    allTracks.clear();
    currentTracks.clear();
    std::fill(_prevNewCountDowns.begin(), _prevNewCountDowns.end(), 0);
    // A blocking position slides from the other side than last time; undrawn entries stay so.
    for (int8_t& dir : _queueDir)
        if (dir >= 0) dir = static_cast<int8_t>(1 - dir);

    readFallKinds();

    if (trolleyMoved()) allTracks.append(currentTracks);

    bool looped = false;
    for (int cycle = 0; cycle < MAX_FALL_CYCLES; ++cycle) {
        bool refilled = false;  // straight moves, new pieces and slides; portal moves alone are not
        for (int passes = 0;;) {
            const bool portal = portalPass();
            const bool straight = straightPass();
            const bool spawned = spawnPass();
            refilled = refilled || straight || spawned;
            if (!portal && !straight && !spawned) break;
            if (++passes == maxFallPasses()) {
                AppLog::tr("[GameData] fullDown :: falls stopped after", passes,
                           "passes; a portal likely leads back into its own entry");
                looped = true;
                break;
            }
        }
        if (looped) break;
        while (diagonalPass()) refilled = true;
        if (!refilled) break;
    }

    if (!currentTracks.empty()) allTracks.append(currentTracks);

    // Dynamites armed earlier stay armed until a played fall sets them off: a computation that moves
    // nothing is followed by no such fall, and dropping them would leave them on the board for good.
    _slowpokeBombs.insert(_slowpokeBombs.end(), _newSlowpokes.begin(), _newSlowpokes.end());
    _newSlowpokes.clear();

    if (allTracks.empty()) {
        dispatchState(GameControllerMath3::stEND_DELETE);
        return;
    }
    const double delay = _waitBombBlows ? DOWN_DELAY_AFTER_BLAST : DOWN_DELAY;
    _waitBombBlows = false;
    callLater(delay, [this] { dispatchState(GameControllerMath3::stDOWN); });
}

void GameData::readFallKinds() {
    _spawnRows.assign(static_cast<size_t>(_cols), -1);
    for (int j = 0; j < _cols; ++j) {
        for (int i = 0; i < _rows; ++i) {
            if (_fieldOfCells[cellIndex(i, j)].isSpawn()) {
                _spawnRows[static_cast<size_t>(j)] = i;
                break;
            }
        }
    }
    _fallKinds.resize(_fieldOfCells.size());
    _portalEntries.clear();
    _fallBlockers = false;
    for (int i = _rows - 1; i >= 0; --i) {
        for (int j = _cols - 1; j >= 0; --j) {
            const CellData& cell = _fieldOfCells[cellIndex(i, j)];
            uint8_t kind = 0;
            if (cell.isStopper()) kind |= FALL_STOPPER | FALL_BLOCKS;
            if (!cell.isStopper() || cell.stopperWithSpeck()) kind |= FALL_WAITABLE;
            if (cell.isRail()) kind |= FALL_RAIL;
            if (i == 0 && _spawnRows[static_cast<size_t>(j)] < 0) kind |= FALL_BLOCKS;
            _fallKinds[cellIndex(i, j)] = kind;
            if (cell.portals) _portalEntries.push_back(cell.id());
            if ((kind & FALL_BLOCKS) || holdsTrolley(i, j)) _fallBlockers = true;
        }
    }
}

bool GameData::portalPass() {
    bool moved = false;
    for (const int entry : _portalEntries) {
        const int i = entry / _cols;
        const int j = entry % _cols;
        const CellData* exit = _fieldOfCells[static_cast<size_t>(entry)].portals;
        if (!fallMovable(i, j) || !fallWaits(exit->coordI(), exit->coordJ())) continue;
        trackSpeck(i, j, exit->coordI(), exit->coordJ(), true);
        moved = true;
    }
    return moved;
}

bool GameData::straightPass() {
    bool moved = false;
    for (int i = _rows - 2; i >= 0; --i) {
        // The hottest loop of a fall: both rows read straight from the code map and the kinds.
        const int* codes = &_map[mapIndex(i, 0)];
        const int* codesBelow = codes + mapStride();
        const uint8_t* kinds = &_fallKinds[cellIndex(i, 0)];
        const uint8_t* kindsBelow = kinds + _cols;
        for (int j = _cols - 1; j >= 0; --j) {
            if (codes[j] <= 0 || (kinds[j] & FALL_STOPPER) || codesBelow[j] > 0 ||
                !(kindsBelow[j] & FALL_WAITABLE))
                continue;
            // A trolley only drops onto its own rail, further along the path.
            if (holdsTrolley(i, j) &&
                (!(fallKind(i + 1, j) & FALL_RAIL) || !TrolleyHelper::isNextInPath(i, j, i + 1, j)))
                continue;
            trackSpeck(i, j, i + 1, j);
            moved = true;
        }
    }
    return moved;
}

bool GameData::spawnPass() {
    bool moved = false;
    for (int j = 0; j < _cols; ++j) {
        const int spawn = _spawnRows[static_cast<size_t>(j)];
        if (spawn < 0) continue;
        // New pieces come from above the board, so pieces locked on the spawn cell and under it do
        // not shut the column: the new ones enter below them. Were they held back, a column whose
        // spawn froze over would take no piece again, and once the cells beside it froze too, its
        // empty cells would stay empty for good while the board drained.
        int top = spawn;
        while (fallLocked(top, j)) ++top;
        if (!fallWaits(top, j)) continue;
        int below = top;
        while (fallWaits(below + 1, j)) ++below;
        for (int i = below; i >= top; --i) trackNewSpeck(i, j, spawn);
        moved = true;
    }
    return moved;
}

bool GameData::diagonalPass() {
    if (!_fallBlockers) return false;
    bool moved = false;
    for (int i = _rows - 2; i >= 0; --i) {
        for (int j = _cols - 1; j >= 0; --j) {
            if (!(fallKind(i, j) & FALL_BLOCKS) && !holdsTrolley(i, j)) continue;
            for (int r = i + 1; r < _rows; ++r) {
                if (fallMovable(r, j)) break;
                if (!fallWaits(r, j)) continue;
                const int first = preferRight(i, j) ? j + 1 : j - 1;
                const int second = 2 * j - first;
                std::optional<int> from;
                for (const int c : {first, second}) {
                    if (onBoard(r - 1, c) && !holdsTrolley(r - 1, c) && fallMovable(r - 1, c)) {
                        from = c;
                        break;
                    }
                }
                if (!from) continue;
                trackSpeck(r - 1, *from, r, j);
                moved = true;
                break;
            }
        }
    }
    return moved;
}

bool GameData::preferRight(int i, int j) {
    int8_t& dir = _queueDir[cellIndex(i, j)];
    if (dir < 0) dir = platform::Random::next01() < 0.5 ? 1 : 0;
    return dir == 1;
}

void GameData::checkDeleteTrolleys() {
    if (TrolleyHelper::trLvlCounter() <= 0) return;
    const TrolleyHelper::Cells cells = railCells();
    for (int i = _rows - 1; i >= 0; --i)
        for (int j = _cols - 1; j >= 0; --j)
            if (holdsTrolley(i, j) && TrolleyHelper::isLastCellInPath(i, j, cells))
                info(i, j).label += CellInfo::DEL_TROLLEY;
}

int GameData::findEmptySpeckVector(int code, bool forceNew) {
    if (!forceNew) {
        // Only slots handed out here and never placed are takeable; a removed piece's slot is not.
        std::erase_if(_takeableIds, [this](int id) { return !speck(id) || !speck(id)->canTake; });
        if (!_takeableIds.empty()) {
            const int id = _takeableIds.front();
            speck(id)->type = code;
            return id;
        }
    }
    const int id = lengthListSpeak();
    _fieldOfSpecks.emplace_back(id, code, -1, -1).addNew();
    _takeableIds.push_back(id);
    _logicEvents.dispatch(LogicGameEvent::EVENT_SPECK_ADD,
                          LogicGameEvent(id, LogicGameEvent::EVENT_SPECK_ADD));
    return id;
}

void GameData::trackSpeck(int fromI, int fromJ, int toI, int toJ, bool portal) {
    const int id = _fieldOfCells[cellIndex(fromI, fromJ)].speckId;
    if (id < 0) {
        AppLog::tr("[GameData] trackSpeck :: no piece on", fromI, fromJ);
        return;
    }
    changePlaceSpeck(fromI, fromJ, toI, toJ);
    currentTracks.movesOf(id).push_back(portal ? TrackMove::throughPortal(fromI, fromJ, toI, toJ)
                                               : TrackMove::plain(fromI, fromJ, toI, toJ));
}

void GameData::trackNewSpeck(int i, int j, int spawnRow) {
    CellData& cell = _fieldOfCells[cellIndex(i, j)];
    std::optional<int> code;
    if (auto& drops = _levelInfo->newDownSpecks(); drops && !drops->empty())
        code = generateLevel->generateStaticCell(i, j, *drops);
    if (!code)
        code =
            cell.isSpawnTrolley() ? generateLevel->generateTrolly(i, j) : generateLevel->generateCell(i, j);
    if (*code <= 0) {
        // The generator keeps dead cells empty; a cell that waits for a piece but is dead to it
        // stays empty rather than holding a piece of no code.
        AppLog::tr("[GameData] trackNewSpeck :: cell", i, j, "takes no new piece");
        return;
    }
    updateMaps(i, j);
    const int id = findEmptySpeckVector(*code);
    createSpeck(id, *code, cell);
    generateLevel->incSpeckNewColors(StaticData::isColor(*code));
    if (isTrolley(*code)) _fallBlockers = true;
    const int countDown = ++_prevNewCountDowns[static_cast<size_t>(j)];
    currentTracks.movesOf(id).push_back(TrackMove::newPiece(countDown, i, j, spawnRow));
}

bool GameData::trolleyMoved() {
    // Without a path no rail cell lies further along than another.
    if (TrolleyHelper::paths().empty()) return false;
    const TrolleyHelper::Cells cells = railCells();
    for (int i = _rows - 1; i >= 0; --i) {
        for (int j = _cols - 1; j >= 0; --j) {
            if (!holdsTrolley(i, j)) continue;
            for (TrolleyHelper::Cell at{i, j};
                 auto next = TrolleyHelper::getNextCellInPath(at.i, at.j, cells);) {
                trackSpeck(at.i, at.j, next->i, next->j);
                at = *next;
            }
        }
    }
    return !currentTracks.empty();
}

bool GameData::canCellMove(int i, int j) const {
    const CellData* cell = getCell(i, j);
    return cell && cell->speckId >= 0 && !cell->isStopper();
}

bool GameData::cellWaitSpeck(int i, int j) const {
    const CellData* cell = getCell(i, j);
    return cell && cell->isAvailableForSpeck();
}

bool GameData::isCellStopper(int i, int j) const {
    const CellData* cell = getCell(i, j);
    return !cell || cell->isStopper();
}

void GameData::changePlaceSpeck(int fromI, int fromJ, int toI, int toJ) {
    CellData& from = _fieldOfCells[cellIndex(fromI, fromJ)];
    CellData& to = _fieldOfCells[cellIndex(toI, toJ)];
    const int id = from.speckId;
    to.speckId = id;
    from.speckId = -1;
    // The view learns the new place from the tracks, not from a piece event.
    if (SpeckData* s = speck(id)) s->setCellCoords(toI, toJ);
    replaceSpeckOnMap(fromI, fromJ, toI, toJ);
}

void GameData::initRailPaths() {
    TrolleyHelper::initPaths(railCells());
}
