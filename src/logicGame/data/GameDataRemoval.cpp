#include "logicGame/data/GameData.h"

// Removal of a cell's piece, the protections and conversions that replace it, layer hits and the
// blasts of special pieces.

void GameData::deleteCell(int i, int j, bool force) {}

bool GameData::checkSpeckNoDelete(int i, int j) {
    return false;
}

bool GameData::speckLifeRemoved(int i, int j) {
    return false;
}

SpeckData* GameData::getSpeckData(int i, int j) {
    const CellData* cell = getCell(i, j);
    return cell && mapCode(i, j) >= 0 ? speck(cell->speckId) : nullptr;
}

void GameData::convertGemToNormal(int i, int j) {}

void GameData::convertBoxToSpeck(int i, int j, int dropId) {}

void GameData::convertBoxToStopper(int i, int j, int layerCode) {}

bool GameData::cellBlowUpThings(int i, int j) {
    return false;
}

void GameData::blowUp(int i, int j) {}

void GameData::addSpeckAfterBlow(int i, int j) {}

void GameData::sendBahNearCells(int i, int j) {}

void GameData::deleteSpeck(int i, int j) {}

void GameData::conversionDeleteCell(int i, int j, int code) {
    const int old = mapCode(i, j);
    CellData* cell = getCell(i, j);
    if (!cell || old < 0 || isTrolley(old) || isSand(old)) return;
    if (!speck(cell->speckId)) {
        putAddCell(i, j, code);
        return;
    }
    changeMaps(i, j, code);
    CellInfo& ci = info(i, j);
    ci.kindCombination = SpeckCodes::kind(code);
    _delPacks.addSpeckToCurrentPack(getPlayedOperationInfo(*cell, ci, code, true));
}

void GameData::putAddCell(int i, int j, int code, bool forceNew) {}

void GameData::detonateBomb(int i, int j, int code) {}

void GameData::kindBombFirstBlowUpNow(int i, int j, int code) {}

void GameData::setDeletePartCellsRule(int i, int j, int rule, int di, int dj) {}

void GameData::sendDelete(int ti, int tj, int oi, int oj) {}

void GameData::setDeletePartCellsOneColors(int i, int j, std::span<const int> kinds) {}

SlowpokeBomb& GameData::createSlowpokeBomb(int id, int speckId, int code, int colour) {
    return _newSlowpokes.emplace_back(SlowpokeBomb{id, speckId, code, colour});
}
