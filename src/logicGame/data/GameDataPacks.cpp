#include "logicGame/data/GameData.h"
#include "logicGame/manager/GameControllerMath3.h"

// One resolution step: its model phase, then the playback of its delete packs.

void GameData::deleteGroupsCollection(std::span<const int> cellNumbers) {
    collectGroups(cellNumbers);
    finishCollectioning();
}

void GameData::collectGroups(std::span<const int> cellNumbers) {
    _delPacks.reset();
    _delPacks.setNewPack(PacksSpecksToDelete::PACK_NORMAL);
    for (const int n : cellNumbers)
        if (const CellData* cell = getCellByNumber(n)) info(cell->coordI(), cell->coordJ()).active = true;
    findGroupCollection();
    checkDeleteTrolleys();
    convertSpecksToBombs();
    markSpecksToDelete();
    clearMapCellInfo();
}

// The passes over every cell of a step read the scratch records a row at a time.

void GameData::markSpecksToDelete() {
    for (int i = 0; i < _rows; ++i) {
        const CellInfo* infos = &_mapCellInfo[mapIndex(i, 0)];
        for (int j = 0; j < _cols; ++j)
            if (infos[j].label != CellInfo::DEL_NO && !isDynamit(mapCode(i, j))) deleteCell(i, j);
    }
}

void GameData::clearMapCellInfo() {
    for (int i = 0; i < _rows; ++i) {
        CellInfo* infos = &_mapCellInfo[mapIndex(i, 0)];
        for (int j = 0; j < _cols; ++j) infos[j].clear();
    }
}

void GameData::finishCollectioning() {
    if (_delPacks.hasAnyPacks()) {
        deleteNextPack();
        return;
    }
    // Nothing more to remove: the move's cascade is over.
    generateElements();
    unblockSomeCells();
    dispatchState(GameControllerMath3::stNO_DELETE);
}

void GameData::deleteNextPack() {
    while (const PacksSpecksToDelete::Pack* pack = _delPacks.shiftPack()) {
        if (pack->packSpecks.empty()) continue;
        if (pack->packType == PacksSpecksToDelete::PACK_PRISMA) {
            // Playback goes on when the view calls back.
            deletePrismaPack(pack->packSpecks);
            return;
        }
        deletePackSpecks(pack->packSpecks);
    }
    fullDown();
}

void GameData::deletePackSpecks(const std::vector<DeletedInfo>& records) {
    deleteSpecks(records);
}

void GameData::deleteSpecks(const std::vector<DeletedInfo>& records) {
    for (const DeletedInfo& record : records) convertOrRemoveSpeck(record);
}

void GameData::convertOrRemoveSpeck(const DeletedInfo& record) {
    // Freed cells' records name no piece.
    SpeckData* s = speck(record.speckId);
    if (!s) return;
    if (record.conversion)
        s->conversion(record);
    else
        s->deleteSpeck(record);
}

void GameData::deletePrismaPack(std::vector<DeletedInfo> records) {
    // The view holds both operations until its lightning ends; after teardown they do nothing.
    auto removeFn = guarded([this](const DeletedInfo& record) { convertOrRemoveSpeck(record); });
    auto callback = guarded([this] {
        _activePrism = nullptr;
        deleteNextPack();
    });
    _fieldEvents.dispatch(
        FieldEvent::EVENT_PRISMA_ACTIVATE,
        FieldEvent::prismPack(std::move(records), std::move(removeFn), std::move(callback), _activePrism));
}
