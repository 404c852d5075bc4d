/*
 * Reads a completed-level record out of JSON in one brace initialiser, so the lookups must follow
 * the struct's field order.
 */
#include "fakeServerPkg/ModelsDB/LevelCompletedDB.h"

#include "utils/ConvertHelper.h"

LevelCompletedDB LevelCompletedDB::fromObject(const nlohmann::json& obj) {
    const auto get = [&](const char* key) {
        const nlohmann::json* v = ConvertHelper::find(obj, key);
        return v ? ConvertHelper::toInt(*v) : 0;
    };
    return {get("id"), get("score"), get("stars"), get("chest")};
}
