/*
 * Fetches the level list and holds it in memory, grouped by episode, for lookups by episode or id.
 * loadLevels asks the server only when needed; onLevelsList builds a new map from the answer and
 * swaps it in before the callback runs, so the callback sees the new records.
 */
#include "managers/Levels.h"

#include "AppLog.h"
#include "net/ServerCommands.h"
#include "utils/ArrayHelper.h"
#include "utils/ConvertHelper.h"

namespace {

constexpr const char* CMD_LEVELS = "level/list";

// A random order of the six colours, drawn anew for every record at every load.
nlohmann::json newColors() {
    std::vector<int> colors{1, 2, 3, 4, 5, 6};
    return ArrayHelper::shuffle(colors);
}

}  // namespace

void Levels::loadLevels(int episode, std::function<void()> callback, bool reload) {
    // An episode the last answer did not contain is not held, so asking for it goes to the server
    // again.
    if (!reload && episodeLevels(episode)) {
        if (callback) callback();
        return;
    }
    // Each call keeps its own callback with its own request, so overlapping loads lose none; the held
    // records stay until an answer replaces them.
    auto done = std::make_shared<std::function<void()>>(std::move(callback));
    ServerCommands::call(
        CMD_LEVELS, nlohmann::json::object(),
        [done](const nlohmann::json& answer) {
            onLevelsList(answer);
            // Both handlers share one holder, and exchange empties it before the call, so the
            // callback cannot run twice.
            if (auto cb = std::exchange(*done, nullptr)) cb();
        },
        [done] {
            AppLog::tr("[Levels] loadLevels :: no level list, the held levels stay");
            if (auto cb = std::exchange(*done, nullptr)) cb();
        },
        false, true, false);
}

void Levels::onLevelsList(const nlohmann::json& answer) {
    EpisodeMap levels;
    if (!answer.is_array()) {
        // An empty object passes without a log line and, like other answers that are no list,
        // leaves the map empty.
        if (!answer.is_object() || !answer.empty())
            AppLog::tr("[Levels] loadLevels :: the answer is not a list");
    } else {
        for (const auto& entry : answer) {
            // For an entry that is no object the iterator is only a placeholder; the check below
            // tests is_object before reading it.
            const auto episode = entry.is_object() ? entry.find("episode") : entry.end();
            if (!entry.is_object() || episode == entry.end() || episode->is_null()) {
                AppLog::tr("[Levels] loadLevels :: skipped a record without an episode, id",
                           entry.is_object() ? entry.value("id", nlohmann::json()) : entry);
                continue;
            }
            auto record = std::make_shared<nlohmann::json>(entry);
            (*record)["colors"] = newColors();
            // The number is turned back into text the same way episodeLevels builds its key, so
            // both sides agree.
            levels[std::to_string(ConvertHelper::getAsInt(*episode))].push_back(std::move(record));
        }
    }
    // Pointers from episodeLevels do not outlive this line, but a Record someone still holds does,
    // detached from the map.
    _levels = std::move(levels);
}

const std::vector<Levels::Record>* Levels::episodeLevels(int episode) {
    const auto it = _levels.find(std::to_string(episode));
    return it == _levels.end() ? nullptr : &it->second;
}

Levels::Record Levels::getLevelsByID(int id) {
    // Episodes are walked in text order, "10" before "2", and the first record with the id wins.
    for (const auto& [episode, records] : _levels)
        for (const auto& record : records)
            if (ConvertHelper::getAsInt(record->value("id", nlohmann::json())) == id) return record;
    return nullptr;
}

bool Levels::isComplete(int id) {
    const auto record = getLevelsByID(id);
    if (!record) return false;
    const auto it = record->find("complete");
    return it != record->end() && !it->is_null();
}

void Levels::reset() {
    _levels.clear();
}
