#include "logicGame/data/GameData.h"

// Possible moves for the hint and the reshuffle of a board without one.

GameData::CellList GameData::getRandomPossibleCombination() {
    return {};
}

GameData::PossibleCombinations GameData::getPossibleCombinations() {
    return {};
}

void GameData::remix() {}

GameData::CellList GameData::getCombination(int i1, int j1, int i2, int j2) {
    return {};
}

GameData::CellList GameData::getBombCombination(int i1, int j1, int i2, int j2) {
    return {};
}

GameData::CellList GameData::getPrizmaCombination(int i1, int j1, int i2, int j2) {
    return {};
}

GameData::CellList GameData::findCombinationFrom(const CodeWindow5& window, int i, int j, int i2, int j2) {
    return {};
}

std::vector<GameData::RemixEntry> GameData::getCells100(const std::vector<StaticData::CellIJ>& collected,
                                                        size_t k, int colour) {
    return {};
}

int GameData::getEmptyCellInIdxArr(const std::vector<StaticData::CellIJ>& collected, int i, int j) const {
    return -1;
}
