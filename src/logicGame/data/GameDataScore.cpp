#include "logicGame/data/GameData.h"

// The records of removals and conversions and the points they carry. The model keeps no total: the
// piece views add each record's points as they play it.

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
    const int kind = SpeckCodes::kind(code);
    int base = 0;
    switch (info.kindCombination) {
        case 0:  // a cell of a run: only what goes off in it scores
            return isNormalKind(code) ? 0 : getScoreForSpeck(kind);
        case -1:  // in no run
            return getScoreForSpeck(kind);
        case 1:  // the middle of a run of three carries the run's bonus
            base = StaticData::SCORE_MATCH3 + getScoreForSpeck(kind);
            break;
        default:  // a piece made, set off, combined or converted: scored by that kind
            base = getScoreForSpeck(info.kindCombination);
            break;
    }
    // Every combination of the move is worth half a base more than the one before. Bases are
    // multiples of 20, so the half is whole.
    ++_countCombo;
    _fieldEvents.dispatch(FieldEvent::EVENT_NEW_COMBO, FieldEvent::newCombo(_countCombo));
    return base + base * (_countCombo - 1) / 2;
}

int GameData::getScoreForSpeck(int kind) {
    switch (kind) {
        case StaticData::SPEAK_KIND_NORMAL:
        case StaticData::SPEAK_KIND_CHEST:
            return StaticData::SCORE_MATCH1;
        case StaticData::SPEAK_KIND_BOMB:
        case StaticData::SPEAK_KIND_STRIP_H:
        case StaticData::SPEAK_KIND_STRIP_V:
        case StaticData::SPEAK_KIND_DYNAMITE:
            return StaticData::SCORE_MATCH4;
        case StaticData::SPEAK_KIND_STRIP_HV:
        case StaticData::SPEAK_KIND_BOMB_MEGA2:
        case StaticData::SPEAK_KIND_MEGA3:
            return 2 * StaticData::SCORE_MATCH4;
        case StaticData::SPEAK_KIND_PRISM:
            return StaticData::SCORE_MATCH5;
        case StaticData::SPEAK_KIND_PRISM_SPLIT:
        case StaticData::SPEAK_KIND_PRISM_BOMB:
            return StaticData::SCORE_MATCH5 + StaticData::SCORE_MATCH4;
        case StaticData::SPEAK_KIND_PRISM_PRISM:
            return 2 * StaticData::SCORE_MATCH5;
        case StaticData::SPEAK_KIND_BARREL:
            return StaticData::SCORE_MATCH_BARREL;
        default:  // gems, boxes, trolleys, sandstone
            return 0;
    }
}
