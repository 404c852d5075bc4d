/*
 * Keeps the last challenge answer in three forms: the raw object, the list sent to the player, and
 * the player's own challenges regrouped so that each holds its friends. load() fetches an answer
 * and update() rebuilds all three before it fires the event, so listeners read the new state. The
 * try and send rights are read from and written to the raw object, while deleting touches only the
 * grouped list.
 */
#include "managers/Challenges.h"

#include <memory>

#include "AppLog.h"
#include "managers/Friends.h"
#include "net/ServerCommands.h"
#include "netuser/User.h"
#include "utils/ConvertHelper.h"

using nlohmann::json;

namespace {

// Returns a reference into the answer or to the static empty list, so the answer must outlive its
// use. A missing or null list is normal and passes silently; another type is logged and read as
// empty.
const json& listOf(const json& answer, const char* key) {
    static const json empty = json::array();
    const json* list = ConvertHelper::find(answer, key);
    if (!list || list->is_null()) return empty;
    if (!list->is_array()) {
        AppLog::tr("[Challenges] update ::", key, "is not a list:", *list);
        return empty;
    }
    return *list;
}

json valueOf(const json& entry, const char* key) {
    const json* v = ConvertHelper::find(entry, key);
    return v ? *v : json();
}

}  // namespace

// Success and failure share one holder for the callback, and whichever runs first empties it, so
// the callback runs at most once.
void Challenges::load(std::function<void()> callback) {
    auto done = std::make_shared<std::function<void()>>(std::move(callback));
    ServerCommands::call(
        CMD_LIST, json::object(),
        [done](const json& answer) {
            update(answer);
            if (auto cb = std::exchange(*done, nullptr)) cb();
        },
        [done] {
            AppLog::tr("[Challenges] load :: no challenge list, the held one stays");
            if (auto cb = std::exchange(*done, nullptr)) cb();
        });
}

void Challenges::update(const json& answer) {
    if (!answer.is_object()) AppLog::tr("[Challenges] update :: the answer is not an object:", answer);
    // An answer that isn't an object is stored as an empty one, not null, so the setters work
    // after it.
    _challenges = answer.is_object() ? answer : json::object();
    _toMe = listOf(_challenges, "challenges_to_me");

    json groups = json::array();
    for (const auto& entry : listOf(_challenges, "challenges_from_me")) {
        if (!entry.is_object()) continue;
        const std::string id = Friends::idOf(entry, "challenge_id");
        // Looked up afresh for each entry, because adding a group can move the others in memory
        // and leave an older pointer dangling.
        json* group = nullptr;
        for (auto& g : groups)
            if (Friends::idOf(g, "challenge_id") == id) group = &g;
        if (!group) {
            // The level, score and coins come from the challenge's first entry; later entries only
            // add users.
            group = &groups.emplace_back(json{{"level_id", valueOf(entry, "level_id")},
                                              {"score", valueOf(entry, "score")},
                                              {"coins", valueOf(entry, "coins")},
                                              {"challenge_id", valueOf(entry, "challenge_id")},
                                              {"users", json::array()}});
        }
        const auto f = Friends::findUserByInternalId(Friends::idOf(entry, "user_id"));
        // The group already exists here, so a challenge whose friends are all unknown stays listed
        // with no users. Entries 7 to a known friend, 7 to another and 8 to a stranger give group
        // 7 with two users and group 8 with none.
        if (!f) continue;
        (*group)["users"].push_back({{"user_id", valueOf(entry, "user_id")},
                                     {"winner_score", valueOf(entry, "winner_score")},
                                     {"uid", f->userId()},
                                     {"status", valueOf(entry, "status")}});
    }
    _fromMe = std::move(groups);
    User::dispatch(UserEvent::CHALLENGE_UPDATE);
}

json Challenges::getChallengeByLevelID(int levelId) {
    const std::string id = std::to_string(levelId);
    for (const auto& entry : _toMe)
        if (Friends::idOf(entry, "level_id") == id) return entry;
    return nullptr;
}

// Ids are unique after grouping, so the first match is enough. No event is fired, and the raw
// answer keeps its entries until the next update.
void Challenges::deleteMyChallenge(const std::string& challengeId) {
    for (auto it = _fromMe.begin(); it != _fromMe.end(); ++it) {
        if (Friends::idOf(*it, "challenge_id") == challengeId) {
            _fromMe.erase(it);
            return;
        }
    }
}

bool Challenges::canTry() {
    return !ConvertHelper::isFalsy(ConvertHelper::find(_challenges, "can_try"));
}

void Challenges::setCanTry(bool value) {
    // Writing a key to a null JSON value would turn it into an object, and challenges() would no
    // longer read null before the first answer.
    if (!_challenges.is_object()) return;
    _challenges["can_try"] = value;
    User::dispatch(UserEvent::CHALLENGE_UPDATE);
}

bool Challenges::canSend() {
    return !ConvertHelper::isFalsy(ConvertHelper::find(_challenges, "can_send"));
}

// Unlike setCanTry(), changes the right without firing an event.
void Challenges::setCanSend(bool value) {
    if (_challenges.is_object()) _challenges["can_send"] = value;
}

void Challenges::clear() {
    reset();
    User::dispatch(UserEvent::CHALLENGE_UPDATE);
}

void Challenges::reset() {
    _challenges = nullptr;
    _toMe = json::array();
    _fromMe = json::array();
}
