#include "logicGame/data/GameData.h"

// Falls, portals, spawns, rails and trolleys, and the tracks the board view plays.

void GameData::fullDown() {}

void GameData::checkDeleteTrolleys() {}

int GameData::findEmptySpeckVector(int code, bool forceNew) {
    return -1;
}

void GameData::trackSpeck(int fromI, int fromJ, int toI, int toJ, bool portal) {}

void GameData::trackNewSpeck(int i, int j, int spawnRow) {}

bool GameData::trolleyMoved() {
    return false;
}

bool GameData::canCellMove(int i, int j) const {
    return false;
}

bool GameData::cellWaitSpeck(int i, int j) const {
    return false;
}

bool GameData::isCellStopper(int i, int j) const {
    const CellData* cell = getCell(i, j);
    return !cell || cell->isStopper();
}

void GameData::changePlaceSpeck(int fromI, int fromJ, int toI, int toJ) {}

void GameData::initRailPaths() {}
