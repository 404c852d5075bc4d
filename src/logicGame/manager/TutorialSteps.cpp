/*
 * Walks through the tutorial steps listed in a level record, one at a time. The constructor keeps
 * the usable steps, and each request to advance looks only at the step after the current one,
 * starting it when it has something to show and otherwise leaving the position alone so that the
 * caller can ask again. The readers at the end turn a step's loosely typed lists into plain
 * vectors, giving an empty one for a missing or malformed list.
 */
#include "logicGame/manager/TutorialSteps.h"

#include <algorithm>

#include "AppLog.h"
#include "logicGame/data/GameData.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "utils/ConvertHelper.h"

namespace {

// A step shows something when it names an interface object or a cell, or when a piece it points at
// is on the board.
bool showsSomething(const nlohmann::json& step, GameData* model) {
    if (!TutorialSteps::texts(step, "focused_objects").empty()) return true;
    if (!TutorialSteps::cells(step, "focused_cells").empty()) return true;
    if (!model) return false;
    // One listed kind with a cell on the board is enough; the others may be absent.
    const std::vector<int> kinds = TutorialSteps::ints(step, "need_objs");
    return std::any_of(kinds.begin(), kinds.end(),
                       [model](int kind) { return !model->getAllCellsByType(kind).empty(); });
}

}  // namespace

TutorialSteps::TutorialSteps(const nlohmann::json& levelRecord) {
    const nlohmann::json* steps = ConvertHelper::find(levelRecord, "tutor_steps");
    if (!steps || !steps->is_array()) {
        AppLog::tr("[Tutorial] tutor_steps is not a list; the tutorial has no steps");
        return;
    }
    // Step indexes count the kept steps only: if the second of three entries is skipped, the third
    // becomes index 1.
    for (const nlohmann::json& s : *steps) {
        if (s.is_object())
            _steps.push_back(s);
        else
            AppLog::tr("[Tutorial] a step that is not an object is skipped:", s.dump());
    }
}

TutorialSteps::Next TutorialSteps::next(GameData* model, bool mainComplete) {
    if (isLast()) return Next::Finished;
    // Met main targets hold the tutorial without using up the step, as does a step with nothing to
    // show yet.
    if (mainComplete) return Next::Held;
    const nlohmann::json& step = _steps[size_t(_index + 1)];
    if (!showsSomething(step, model)) return Next::Waiting;
    ++_index;
    // Called for a step without the key too, so each started step passes on its own setting.
    if (model) model->levelInfo().setNewDownSpecks(ConvertHelper::find(step, "new_down_specks"));
    return Next::Started;
}

void TutorialSteps::backTo(int index) {
    // Stops one short because the next advance adds 1: from step 4, going back to 2 sets 1, and
    // step 2 is then tried again. The current step, later ones and negative indexes are ignored.
    if (index >= 0 && index < _index) _index = index - 1;
}

void TutorialSteps::end(LevelInfoData& level) {
    level.setNewDownSpecks(std::nullopt);
}

const nlohmann::json* TutorialSteps::current() const {
    // The pointer refers into the step list, so it must not outlive this object.
    return _index >= 0 && _index < int(_steps.size()) ? &_steps[size_t(_index)] : nullptr;
}

bool TutorialSteps::currentHas(const char* key) const {
    const nlohmann::json* step = current();
    return step && step->contains(key);
}

std::vector<std::pair<int, int>> TutorialSteps::cells(const nlohmann::json& step, const char* key) {
    std::vector<std::pair<int, int>> out;
    const nlohmann::json* list = ConvertHelper::find(step, key);
    if (!list || !list->is_array()) return out;
    for (const nlohmann::json& p : *list) {
        // Only the shape is checked here; whether the pair lies on the board is left to the
        // caller.
        if (p.is_array() && p.size() == 2 && p[0].is_number_integer() && p[1].is_number_integer())
            out.emplace_back(p[0].get<int>(), p[1].get<int>());
        else
            AppLog::tr("[Tutorial] a cell that is not a pair of whole numbers is skipped:", p.dump());
    }
    return out;
}

std::vector<int> TutorialSteps::ints(const nlohmann::json& step, const char* key) {
    std::vector<int> out;
    const nlohmann::json* list = ConvertHelper::find(step, key);
    if (!list || !list->is_array()) return out;
    // Entries of another type are dropped without a log line, and so is 3.0, which JSON holds as a
    // floating-point number.
    for (const nlohmann::json& v : *list)
        if (v.is_number_integer()) out.push_back(v.get<int>());
    return out;
}

std::vector<std::string> TutorialSteps::texts(const nlohmann::json& step, const char* key) {
    std::vector<std::string> out;
    const nlohmann::json* list = ConvertHelper::find(step, key);
    if (!list || !list->is_array()) return out;
    for (const nlohmann::json& v : *list)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}
