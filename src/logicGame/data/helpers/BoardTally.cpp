/*
 * Prices removed pieces, picks the layer code a view shows and prepares prism targets, holding no
 * state between calls.
 */
#include "logicGame/data/helpers/BoardTally.h"

#include "logicGame/data/elements/CellData.h"
#include "utils/ArrayHelper.h"

BoardTally::Awards BoardTally::removalAwards(int code, const DeletedInfo& record) {
    Awards a;
    const int kind = StaticData::isKind(code);
    // A code has one kind, so at most one bonus joins the record's points and the two slots of
    // Awards suffice.
    if (kind == StaticData::SPEAK_KIND_TROLLEY) a.add(StaticData::SCORE_MATCH_TROLLEY);
    if (kind == StaticData::SPEAK_KIND_SANDSTONE) a.add(StaticData::SCORE_MATCH_PLASTICBOX);
    if (record.score > 0) a.add(record.score);
    return a;
}

int BoardTally::shownLayer(LayerView view, const CellData& cell) {
    return view == LayerView::First ? cell.firstLayersType() : cell.thirdLayerType();
}

void BoardTally::prismTargets(std::vector<DeletedInfo>& records, int cellCount) {
    std::erase_if(records,
                  [cellCount](const DeletedInfo& r) { return r.idCell < 0 || r.idCell >= cellCount; });
    ArrayHelper::shuffle(records);
}
