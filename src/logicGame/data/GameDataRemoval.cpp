#include <array>
#include <string>

#include "AppLog.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/businessLogic/GenerateLevels.h"
#include "logicGame/data/helpers/BoxHelper.h"
#include "platform/core/Random.h"

// Removal of a cell's piece, the protections and conversions that replace it, layer hits and the
// blasts of special pieces. Everything here runs in the model phase of a step: the maps change at
// once, and each removal or conversion is written into the current delete pack for the views.

namespace {

constexpr bool isSixColours(int colour) {
    return colour >= StaticData::SPEAK_TYPE_ORANGE && colour <= StaticData::SPEAK_TYPE_RED;
}

}  // namespace

// ---- Removal rule ---------------------------------------------------------------------------------

void GameData::deleteCell(int i, int j, bool force) {
    if (checkSpeckNoDelete(i, j)) return;
    CellData* cell = getCell(i, j);
    if (!cell) return;

    // Staples take the hit for their piece.
    const bool stapled = cell->isStaples();
    if (cellBlowUpThings(i, j) && stapled) return;
    // A layer still over the piece keeps it; the cell has broken its one layer of this wave, so
    // asking again breaks nothing more.
    if (!cell->isTile() && cellBlowUpThings(i, j)) return;

    const int code = mapCode(i, j);
    if (code <= 0) return;
    const int label = info(i, j).label;
    if (isTrolley(code) && label != CellInfo::DEL_TROLLEY) return;
    if (isSand(code) && label != CellInfo::DEL_SAND) return;
    if (isDynamit(code) && !force) return;

    sendBahNearCells(i, j);
    if (isBomb(code))
        conversionDeleteCell(i, j, StaticData::SPEAK_KIND_DYNAMITE + SpeckCodes::color(code));
    else
        deleteSpeck(i, j);
    detonateBomb(i, j, code);
}

bool GameData::checkSpeckNoDelete(int i, int j) {
    CellInfo& ci = info(i, j);
    if (ci.blocked) return true;
    // Only a piece has anything to protect; an empty cell or a blocker goes on to its layer hit.
    const int code = mapCode(i, j);
    if (code <= 0) return false;
    if (speckLifeRemoved(i, j)) return true;

    const int kind = SpeckCodes::kind(code);
    if (kind == StaticData::SPEAK_KIND_GEM && ci.kindBomb() == CellInfo::PUT_NONE) {
        convertGemToNormal(i, j);
        return true;
    }
    if (kind == StaticData::SPEAK_KIND_PLASTICBOX && !getCell(i, j)->isStaples()) {
        // A level whose box configuration names no drop leaves its boxes as they are.
        if (const std::optional<BoxHelper::Drop> drop = BoxHelper::getBoxDrop()) {
            if (drop->type == BoxHelper::DROP_SPECK)
                convertBoxToSpeck(i, j, drop->id);
            else
                convertBoxToStopper(i, j, drop->id);
        }
        ci.clear();
        ci.blocked = true;
        return true;
    }
    return false;
}

bool GameData::speckLifeRemoved(int i, int j) {
    SpeckData* s = getSpeckData(i, j);
    if (!s || s->lives <= 1) return false;
    s->removeLife();
    return true;
}

SpeckData* GameData::getSpeckData(int i, int j) {
    const int code = mapCode(i, j);
    if (code < 0) return nullptr;
    SpeckData* s = speck(getCell(i, j)->speckId);
    if (!s) AppLog::tr("getSpeckData   cl.speckId == -1   map[$i][$j]  ", code, i, j);
    return s;
}

// ---- Conversions that replace a removal ----------------------------------------------------------

void GameData::convertGemToNormal(int i, int j) {
    const int code = SpeckCodes::color(mapCode(i, j));
    changeMaps(i, j, code);
    AppLog::tr("[GameData] : convertGemToNormal ", code, " at", i, j);
    if (SpeckData* s = getSpeckData(i, j)) s->convertGem();
}

void GameData::convertBoxToSpeck(int i, int j, int dropId) {
    int code = dropId - StaticData::SPEAK_MAIN;
    // A kind without a colour gets the colour the generator would balance the cell with.
    if (code % 10 == 0 && code != StaticData::SPEAK_KIND_PRISM)
        code += generateLevel->idColorMinGenerateValue(i, j);
    AppLog::tr("[GameData] : convertBoxToSpeck ", code, " at", i, j);
    changeMaps(i, j, code);
    if (SpeckData* s = getSpeckData(i, j)) s->convertBox();
}

void GameData::convertBoxToStopper(int i, int j, int layerCode) {
    AppLog::tr("[GameData] : convertBoxToStopper ", layerCode, " at", i, j);
    CellData& cell = *getCell(i, j);
    SpeckData* s = getSpeckData(i, j);
    changeMaps(i, j, -1);
    if (s) s->convertBox();
    cell.speckId = -1;
    cell.setNewCellType(layerCode);
    // Only a layer that fills the cell keeps new pieces out. Ice holds a piece: the fall brings one
    // in, and a cell the generator took for dead would lose that piece's code to the next reshuffle.
    if (!cell.isAvailableForSpeck()) generateLevel->setCellStop(i, j, true);
}

// ---- Layer hits -----------------------------------------------------------------------------------

bool GameData::cellBlowUpThings(int i, int j) {
    const CellData* cell = getCell(i, j);
    if (!cell) return false;
    const CellInfo& ci = info(i, j);
    const bool hit = cell->bang() || (ci.booster == StaticData::BOOSTER_ID_HAMSTER && cell->bangBooster()) ||
                     (ci.byReaction && (cell->bangBooster() || cell->isGround()));
    if (hit) blowUp(i, j);
    return hit;
}

void GameData::blowUp(int i, int j) {
    CellData* cell = getCell(i, j);
    if (!cell || (cell->isTile() && cell->isBaseColumn())) return;
    // A column breaks from the top: the part below an intact base part cracks with it.
    if (cell->explodeCell())
        if (CellData* below = getCell(i + 1, j); below && below->isBaseColumn()) below->explodeCell();
    addSpeckAfterBlow(i, j);
}

void GameData::addSpeckAfterBlow(int i, int j) {
    CellData* cell = getCell(i, j);
    if (!cell || !cell->isAvailableForSpeck()) return;
    generateLevel->setCellStop(i, j, false);
    const int code = generateLevel->getSpeck(i, j);
    if (code == GenerateLevels::CELL_CAN_NOT_TAKE_SPECK || code == GenerateLevels::CELL_WAIT_SPECK) {
        changeMaps(i, j, -1);
        // Nothing to play, but the step now plays and falls, and the fall fills the cell.
        _delPacks.addSpeckToCurrentPack(DeletedInfo{});
    }
}

void GameData::sendBahNearCells(int i, int j) {
    static constexpr std::array<Offset, 4> around = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    for (const auto& [di, dj] : around) {
        const int ni = i + di;
        const int nj = j + dj;
        const CellData* near = getCell(ni, nj);
        if (!near || info(ni, nj).blocked) continue;
        if (near->bangNear()) {
            blowUp(ni, nj);
        } else if (isSand(mapCode(ni, nj))) {
            info(ni, nj).label = CellInfo::DEL_SAND;
            deleteSpeck(ni, nj);
        }
    }
}

// ---- Records --------------------------------------------------------------------------------------

void GameData::deleteSpeck(int i, int j) {
    const int code = mapCode(i, j);
    if (code < 0) return;
    CellData& cell = *getCell(i, j);
    if (!speck(cell.speckId)) {
        AppLog::tr(
            "[GameData] deleteSpeck ERROR :: No speck in this location  cl.speckId == -1   map[$i][$j]  ",
            code, i, j);
        return;
    }
    _delPacks.addSpeckToCurrentPack(getPlayedOperationInfo(cell, info(i, j), code));
    cell.speckId = -1;
    changeMaps(i, j, -1);
}

void GameData::conversionDeleteCell(int i, int j, int code) {
    const int old = mapCode(i, j);
    if (old < 0 || isTrolley(old) || isSand(old)) return;
    CellData& cell = *getCell(i, j);
    if (!speck(cell.speckId)) {
        // A hole or a blocker that holds no piece must never receive one.
        if (cell.isAvailableForSpeck() && generateLevel->isLiveCell(i, j))
            putAddCell(i, j, code);
        else
            AppLog::tr("[GameData] conversionDeleteCell :: no place for a piece at", i, j, "code", code);
        return;
    }
    changeMaps(i, j, code);
    CellInfo& ci = info(i, j);
    ci.kindCombination = SpeckCodes::kind(code);
    if (isDynamit(code)) {
        ci.idCombination = anc.nextIdCombination();
        ci.kindCombination = StaticData::SPEAK_KIND_DYNAMITE;
        ci.color = SpeckCodes::color(code);
        createSlowpokeBomb(ci.idCombination, cell.speckId, code, ci.color);
    }
    _delPacks.addSpeckToCurrentPack(getPlayedOperationInfo(cell, ci, code, true));
}

void GameData::putAddCell(int i, int j, int code, bool forceNew) {
    CellData* cell = getCell(i, j);
    if (!cell) return;
    const int old = mapCode(i, j);
    changeMaps(i, j, code);
    const int slot = findEmptySpeckVector(code, forceNew);
    SpeckData* s = speck(slot);
    if (!s) {
        // Without a record the cell cannot show a piece: it keeps what it had.
        AppLog::tr("GD : putAddCell  : no free piece record for code", code, "at", i, j);
        changeMaps(i, j, old);
        return;
    }
    putSpeck(slot, *cell);
    s->type = code;
    s->canTake = false;
    if (AppLog::keeping()) AppLog::tr("GD : putAddCell  : specksVector[" + std::to_string(slot) + "] ", code);
    s->putOn(i, j);
}

// ---- Blasts ---------------------------------------------------------------------------------------

void GameData::detonateBomb(int i, int j, int code) {
    if (isNormalKind(code)) return;
    info(i, j).kindCombination = SpeckCodes::kind(code);
    kindBombFirstBlowUpNow(i, j, code);
    _waitBombBlows = true;
}

void GameData::kindBombFirstBlowUpNow(int i, int j, int code) {
    static constexpr std::array<int, 1> bombKind = {StaticData::SPEAK_KIND_BOMB};
    static constexpr std::array<int, 2> stripKinds = {StaticData::SPEAK_KIND_STRIP_H,
                                                      StaticData::SPEAK_KIND_STRIP_V};
    auto sound = [this](std::string_view type) {
        _fieldEvents.dispatch(FieldEvent::EVENT_PRISMA_ACTIVATE, FieldEvent::prismSound(type));
    };
    switch (SpeckCodes::kind(code)) {
        case StaticData::SPEAK_KIND_BOMB:
        case StaticData::SPEAK_KIND_DYNAMITE:
            setDeletePartCellsRule(i, j, RULE_NEAR);
            break;
        case StaticData::SPEAK_KIND_STRIP_H:
            setDeletePartCellsRule(i, j, RULE_LEFT);
            setDeletePartCellsRule(i, j, RULE_RIGHT);
            break;
        case StaticData::SPEAK_KIND_STRIP_V:
            setDeletePartCellsRule(i, j, RULE_UP);
            setDeletePartCellsRule(i, j, RULE_DOWN);
            break;
        case StaticData::SPEAK_KIND_BOMB_MEGA2:
            setDeletePartCellsRule(i, j, RULE_NEAR2);
            break;
        case StaticData::SPEAK_KIND_MEGA3:
            // The outer rows start beyond the three columns, which already took those cells: a
            // chest or a gem there takes one hit of the blast, not two.
            for (int d = -1; d <= 1; ++d) {
                setDeletePartCellsRule(i, j, RULE_UP, 0, d);
                setDeletePartCellsRule(i, j, RULE_DOWN, 0, d);
                setDeletePartCellsRule(i, j, RULE_LEFT, d, d ? -1 : 0);
                setDeletePartCellsRule(i, j, RULE_RIGHT, d, d ? 1 : 0);
            }
            break;
        case StaticData::SPEAK_KIND_STRIP_HV:
            setDeletePartCellsRule(i, j, RULE_LEFT);
            setDeletePartCellsRule(i, j, RULE_RIGHT);
            setDeletePartCellsRule(i, j, RULE_UP);
            setDeletePartCellsRule(i, j, RULE_DOWN);
            break;
        case StaticData::SPEAK_KIND_PRISM:
            setDeletePartCellsOneColors(i, j, {});
            sound(FieldEvent::PRISM_NORMAL);
            break;
        case StaticData::SPEAK_KIND_PRISM_SPLIT:
            setDeletePartCellsOneColors(i, j, stripKinds);
            sound(FieldEvent::PRISM_LINE);
            break;
        case StaticData::SPEAK_KIND_PRISM_BOMB:
            setDeletePartCellsOneColors(i, j, bombKind);
            sound(FieldEvent::PRISM_BOMB);
            break;
        case StaticData::SPEAK_KIND_PRISM_PRISM:
            setDeletePartCellsRule(i, j, RULE_ALL);
            sound(FieldEvent::PRISM_ALL);
            break;
        default:  // trolleys and sandstone go without a blast
            break;
    }
}

void GameData::setDeletePartCellsRule(int i, int j, int rule, int di, int dj) {
    const int ci = i + di;
    const int cj = j + dj;
    // Targets off the board need no test here: sendDelete ignores them.
    auto square = [&](int reach) {
        for (int l = -reach; l <= reach; ++l)
            for (int k = -reach; k <= reach; ++k)
                if ((k || l) && ci - k < _rows && cj - l < _cols) sendDelete(ci - k, cj - l, i, j);
    };
    switch (rule) {
        case RULE_NEAR:
            square(1);
            break;
        case RULE_NEAR2:
            square(2);
            break;
        case RULE_LEFT:
            for (int c = cj - 1; c >= 0; --c) sendDelete(ci, c, i, j);
            break;
        case RULE_RIGHT:
            for (int c = cj + 1; c < _cols; ++c) sendDelete(ci, c, i, j);
            break;
        case RULE_UP:
            for (int r = ci - 1; r >= 0; --r) sendDelete(r, cj, i, j);
            break;
        case RULE_DOWN:
            for (int r = ci + 1; r < _rows; ++r) sendDelete(r, cj, i, j);
            break;
        case RULE_ALL:
            for (int c = 0; c < _cols; ++c)
                for (int r = 0; r < _rows; ++r) sendDelete(r, c, i, j);
            break;
        default:
            break;
    }
}

void GameData::sendDelete(int ti, int tj, int oi, int oj) {
    if (!onBoard(ti, tj)) return;
    const CellInfo& origin = info(oi, oj);
    const int colour = origin.color;
    const int kind = origin.kindCombination;
    CellInfo& target = info(ti, tj);
    target.color = colour;
    target.kindRemoving = kind;
    target.idBomb = cellNumber(oi, oj);
    target.byReaction = true;
    // A special piece among the targets goes off before the pattern goes on: chains run depth-first.
    deleteCell(ti, tj);
}

int GameData::lowestRowColour() const {
    for (int i = _rows - 1; i >= 0; --i) {
        for (int j = 0; j < _cols; ++j) {
            const int code = mapCode(i, j);
            if (code > 0 && isSixColours(SpeckCodes::color(code))) return SpeckCodes::color(code);
        }
    }
    return -1;
}

void GameData::setDeletePartCellsOneColors(int i, int j, std::span<const int> kinds) {
    int colour = info(i, j).color;
    // Set off without a colour (by a blast, or with nothing to take one from): the board chooses.
    if (colour == -1) colour = lowestRowColour();
    if (colour == -1) return;

    _delPacks.setNewPack(PacksSpecksToDelete::PACK_PRISMA);
    const size_t first = _notedCells.size();
    for (int r = 0; r < _rows; ++r) {
        for (int c = 0; c < _cols; ++c) {
            const int code = mapCode(r, c);
            if (code <= 0 || SpeckCodes::color(code) != colour) continue;
            if (kinds.empty()) {
                deleteCell(r, c);
            } else if (SpeckCodes::kind(code) == StaticData::SPEAK_KIND_NORMAL) {
                const int kind =
                    kinds.size() == 1 ? kinds[0] : kinds[static_cast<size_t>(platform::Random::nextInt(2))];
                conversionDeleteCell(r, c, kind + colour);
                _notedCells.push_back(cellNumber(r, c));
            }
        }
    }
    _delPacks.setNewPack(PacksSpecksToDelete::PACK_NORMAL);
    // The converted pieces go off in the order they were converted; their blasts may set off
    // colour blasts of their own, which note above this blast's cells.
    const size_t last = _notedCells.size();
    for (size_t k = first; k < last; ++k) deleteCell(_notedCells[k] / _cols, _notedCells[k] % _cols);
    _notedCells.resize(first);
}

SlowpokeBomb& GameData::createSlowpokeBomb(int id, int speckId, int code, int colour) {
    AppLog::tr("[GameData] createSlowpokeBomb ", id, speckId, code, colour);
    return _newSlowpokes.emplace_back(SlowpokeBomb{id, speckId, code, colour});
}
