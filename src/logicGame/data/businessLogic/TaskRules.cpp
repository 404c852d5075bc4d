/*
 * Reads a level's JSON target lists into plain targets and draws its secondary task. For a
 * secondary task, hasSecondaryTask must hold first; then secondaryList picks the list, an entry is
 * chosen by percent or by the tutorial, and an award is drawn. Nothing is kept between calls.
 */
#include "logicGame/data/businessLogic/TaskRules.h"

#include <algorithm>

#include "AppLog.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "utils/ArrayHelper.h"
#include "utils/ConvertHelper.h"

namespace {

bool hasEntries(const nlohmann::json* list) {
    return list && list->is_array() && !list->empty();
}

// An entry that is no record gives id 0 and need 0 instead of stopping the draw.
TaskRules::Target secondaryEntry(const nlohmann::json& e) {
    if (!e.is_object()) {
        AppLog::tr("[TaskRules] a secondary target that is no record:", e.dump());
        return {};
    }
    return {ConvertHelper::getAsInt(ConvertHelper::find(e, "id")),
            ConvertHelper::getAsInt(ConvertHelper::find(e, "need"))};
}

}  // namespace

std::vector<TaskRules::Target> TaskRules::mainTargets(const LevelInfoData& level) {
    std::vector<Target> out;
    const nlohmann::json* list = level.targetTypes();
    if (!list || !list->is_array()) return out;
    for (const nlohmann::json& e : *list) {
        // The limit counts accepted targets, so a malformed entry uses up no place: good, bad,
        // good, good still gives three.
        if (out.size() == MAX_MAIN_TARGETS) break;
        if (e.is_array() && e.size() >= 2)
            out.push_back({ConvertHelper::toInt(e[0]), ConvertHelper::toInt(e[1])});
        else
            AppLog::tr("[TaskRules] a target entry left out:", e.dump());
    }
    return out;
}

// A replaced target keeps its place in the order: (1, 5), (2, 3), (1, 8) becomes (1, 8), (2, 3).
std::vector<TaskRules::Target> TaskRules::distinctById(const std::vector<Target>& targets) {
    std::vector<Target> out;
    for (const Target& t : targets) {
        auto same = std::find_if(out.begin(), out.end(), [&](const Target& o) { return o.id == t.id; });
        if (same != out.end())
            *same = t;
        else
            out.push_back(t);
    }
    return out;
}

const nlohmann::json* TaskRules::secondaryList(const LevelInfoData& level, bool firstList) {
    const nlohmann::json* first = level.secTargetTypesMain();
    const nlohmann::json* later = level.secTargetTypes();
    if (firstList && hasEntries(first)) return first;
    if (hasEntries(later)) return later;
    return hasEntries(first) ? first : nullptr;
}

bool TaskRules::hasSecondaryTask(const LevelInfoData& level) {
    return secondaryList(level, true) && hasEntries(level.secTargetAwards());
}

std::optional<TaskRules::SecondaryTask> TaskRules::drawSecondaryTask(const LevelInfoData& level,
                                                                     bool firstList, bool tutorialRunning) {
    if (!hasSecondaryTask(level)) return std::nullopt;
    // The list cannot be null here: hasSecondaryTask found one with entries, and secondaryList
    // falls back to the other list whichever is preferred.
    const nlohmann::json& list = *secondaryList(level, firstList);
    size_t idx = 0;
    if (level.id() == TUTORIAL_LEVEL && tutorialRunning && list.size() > TUTORIAL_TARGET_IDX) {
        idx = TUTORIAL_TARGET_IDX;
    } else {
        std::vector<int> percents;
        percents.reserve(list.size());
        // A malformed entry gets 0 percent instead of being skipped, so that positions in percents
        // still match those in the list.
        for (const nlohmann::json& e : list)
            percents.push_back(e.is_object() ? ConvertHelper::getAsInt(ConvertHelper::find(e, "percent"))
                                             : 0);
        // A walk that selects nothing gives a negative index, which becomes the first entry.
        idx = size_t(std::max(0, ArrayHelper::getIdxFrom100Percents(percents)));
    }
    SecondaryTask task;
    task.target = secondaryEntry(list[idx]);
    task.awardIdx = drawAwardIdx(level.secTargetAwards());
    return task;
}

int TaskRules::drawAwardIdx(const nlohmann::json* awards) {
    const int idx = ArrayHelper::getIdxFrom100Percents(awards);
    return idx >= 0 && idx < AWARD_COUNT ? idx : 0;
}
