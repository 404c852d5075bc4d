/*
 * Extends the merge of User with a list of completed levels, which getCompletedLevel then searches
 * by id. A list that arrives replaces the stored one whole, while an absent or null value, or one
 * that is not a list, leaves it as it was.
 */
#include "netuser/Friend.h"

#include "AppLog.h"
#include "utils/ConvertHelper.h"

void Friend::loadFromObject(const nlohmann::json& obj) {
    User::loadFromObject(obj);
    if (!obj.is_object()) return;
    const auto it = obj.find("levels_completed");
    if (it == obj.end() || it->is_null()) return;
    if (!it->is_array()) {
        AppLog::tr("[Friend] loadFromObject :: levels_completed is not a list:", *it);
        return;
    }
    _levelsCompleted.clear();
    for (const auto& entry : *it) {
        if (!entry.is_object()) continue;
        CompletedLevel level;
        level.levelId = ConvertHelper::getAsInt(entry.value("level_id", nlohmann::json()));
        // An entry without a score is still stored, so a score of 0 stays distinct from none.
        if (const auto score = entry.find("score"); score != entry.end() && !score->is_null())
            level.score = ConvertHelper::getAsInt(*score);
        _levelsCompleted.push_back(level);
    }
}

std::optional<Friend::CompletedLevel> Friend::getCompletedLevel(int levelId) const {
    for (const auto& level : _levelsCompleted)
        if (level.levelId == levelId && level.score) return level;
    return std::nullopt;
}
