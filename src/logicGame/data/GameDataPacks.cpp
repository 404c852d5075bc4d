#include "logicGame/data/GameData.h"

// One resolution step: its model phase, then the playback of its delete packs.

void GameData::deleteGroupsCollection(std::span<const int> cellNumbers) {}

void GameData::markSpecksToDelete() {}

void GameData::clearMapCellInfo() {
    for (int i = 0; i < _rows; ++i)
        for (int j = 0; j < _cols; ++j) info(i, j).clear();
}

void GameData::finishCollectioning() {}

void GameData::deleteNextPack() {}

void GameData::deletePackSpecks(const std::vector<DeletedInfo>& records) {}

void GameData::deleteSpecks(const std::vector<DeletedInfo>& records) {}

void GameData::convertOrRemoveSpeck(const DeletedInfo& record) {}

void GameData::deletePrismaPack(std::vector<DeletedInfo> records) {}
