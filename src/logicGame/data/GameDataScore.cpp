#include "logicGame/data/GameData.h"

// The records of removals and conversions and the points they carry.

DeletedInfo GameData::getPlayedOperationInfo(const CellData& cell, const CellInfo& info, int code,
                                             bool conversion) {
    DeletedInfo record;
    record.speckId = cell.speckId;
    record.idCell = cell.id();
    record.score = getScore(info, code);
    if (conversion) {
        record.type = code;
        record.conversion = true;
    } else {
        record.idBomb = info.idBomb;
        record.kindBomb = info.kindRemoving;
    }
    return record;
}

int GameData::getScore(const CellInfo& info, int code) {
    return 0;
}

int GameData::getScoreForSpeck(int kind) {
    return 0;
}
