#include "logicGame/data/GameData.h"

// Boosters, secondary-task awards, barrel fuses, the dynamites' second blast and the bombs that
// leftover moves turn into.

void GameData::applyBooster(int cellId, int boosterId) {}

void GameData::applyHamsterBooster(int cellId, int combinationId) {}

void GameData::applyOldManBooster(int combinationId) {}

void GameData::applyCatBooster(int cellId, int combinationId) {}

void GameData::applyAwardForSecondaryTask(int cellId, int awardId, bool isLast) {}

int GameData::updateSpeckToBomb(int cellId, int kind) {
    return -1;
}

GameData::CellList GameData::getRandomNormalCells(int n) {
    return {};
}

GameData::CellList GameData::getAllCellsByType(int kind) {
    return {};
}

bool GameData::hasBombs() const {
    return false;
}

void GameData::addAndBlowBombs(int n) {}

void GameData::addNextBomb(CellList cells) {}

std::optional<MovesCounterHelper::EndGameCounter> GameData::checkEndGameCounters() {
    return std::nullopt;
}

void GameData::explodeDynamites() {}
