/*
 * Adapts JSON lists to the templates of the class, after checking that the value really is a list.
 */
#include "utils/ArrayHelper.h"

#include <vector>

int ArrayHelper::getIdxFrom100Percents(const nlohmann::json* percents) {
    if (!percents || !percents->is_array()) return -1;
    std::vector<double> p;
    p.reserve(percents->size());
    // An entry that is no number keeps its place, so the index found is valid for the original
    // list.
    for (const auto& e : *percents) p.push_back(e.is_number() ? e.get<double>() : 0.0);
    return getIdxFrom100Percents(p);
}

nlohmann::json& ArrayHelper::shuffle(nlohmann::json& list) {
    if (!list.is_array()) return list;
    auto& elements = list.get_ref<nlohmann::json::array_t&>();
    // The elements are a plain array type, so this picks the template and not this function again;
    // they are held by reference, so the caller's list changes.
    shuffle(elements);
    return list;
}
