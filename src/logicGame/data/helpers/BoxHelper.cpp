/*
 * Loads the box quota and a weighted drop table, then draws from that table what a box leaves
 * behind.
 */
#include "logicGame/data/helpers/BoxHelper.h"

#include "AppLog.h"
#include "utils/ArrayHelper.h"
#include "utils/ConvertHelper.h"

void BoxHelper::init(const nlohmann::json& conf) {
    QuotaKeeper::init(conf);
    _dropIds.clear();
    _dropPercents.clear();
    const nlohmann::json* drop = ConvertHelper::find(conf, "drop");
    if (!drop || !drop->is_array()) return;
    for (const auto& entry : *drop) {
        if (!entry.is_object()) continue;
        // Both lists grow together, so an index drawn from the percentages also names the matching
        // id.
        _dropIds.push_back(QuotaCounter::intField(entry, "id"));
        _dropPercents.push_back(QuotaCounter::intField(entry, "perc"));
    }
}

void BoxHelper::destroy() {
    QuotaKeeper::destroy();
    _dropIds.clear();
    _dropPercents.clear();
}

std::optional<BoxHelper::Drop> BoxHelper::getBoxDrop() {
    if (_dropIds.empty()) return std::nullopt;
    int idx = ArrayHelper::getIdxFrom100Percents(_dropPercents);
    // A draw that hits no entry falls back to the first one.
    if (idx < 0 || idx >= static_cast<int>(_dropIds.size())) idx = 0;
    const int id = _dropIds[idx];
    // Both ends count as pieces: 1202 is a piece, 1203 a layer.
    const bool speck = id >= 1000 && id <= 1202;
    return Drop{speck ? DROP_SPECK : DROP_LAYER, id};
}
