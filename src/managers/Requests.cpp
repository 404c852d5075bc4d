/*
 * Keeps the gifts and help requests, translating the server's ids into social-network ids through
 * Friends. updateRequests rebuilds all three lists from an answer, so Friends must hold the
 * confirmed friends before it runs. After that, addRequests extends the sent list and
 * requestAccepted shrinks the received one. Changes that come from the server or a sign-out end
 * with an event that tells listeners to read the lists again.
 */
#include "managers/Requests.h"

#include "AppLog.h"
#include "managers/Friends.h"
#include "net/social/SNConnection.h"
#include "netuser/User.h"
#include "utils/ConvertHelper.h"

using nlohmann::json;

namespace {

// The entries of one list of the answer that name a known friend, each with `internal_id` = the
// server id as received and `user_id` = the friend's social-network id.
json knownFriendEntries(const json& answer, const char* key) {
    json kept = json::array();
    const json* list = ConvertHelper::find(answer, key);
    if (!list || list->is_null()) return kept;
    if (!list->is_array()) {
        AppLog::tr("[Requests] updateRequests ::", key, "is not a list:", *list);
        return kept;
    }
    for (const auto& entry : *list) {
        if (!entry.is_object()) continue;
        // A missing user_id becomes null, then an empty id, which finds no friend, so the entry is
        // dropped.
        const json serverId = entry.value("user_id", json());
        const auto f = Friends::findUserByInternalId(Friends::idOf(&serverId));
        if (!f) continue;
        json rewritten = entry;
        // The server id keeps its received JSON type, as getMyRequestsToAccept hands it back
        // later.
        rewritten["internal_id"] = serverId;
        rewritten["user_id"] = f->userId();
        kept.push_back(std::move(rewritten));
    }
    return kept;
}

}  // namespace

void Requests::updateRequests(const json& answer) {
    if (SNConnection::isNO()) return;
    json groups = json::array();
    // Coins from A, B and A again plus a level gift from A give three groups: A coin with count 2,
    // B coin with 1 and A level with 1.
    for (auto& entry : knownFriendEntries(answer, "gifts_to_me")) {
        const std::string sender = Friends::idOf(entry, "user_id");
        const std::string type = Friends::idOf(entry, "type");
        // This pointer into groups is used before the next push_back, which may move the elements.
        json* group = nullptr;
        for (auto& g : groups)
            if (Friends::idOf(g, "user_id") == sender && Friends::idOf(g, "type") == type) group = &g;
        if (group) {
            (*group)["count"] = (*group)["count"].get<int>() + 1;
        } else {
            // The first entry of a sender and type becomes the group itself, so its other fields
            // stand for the whole group.
            entry["count"] = 1;
            groups.push_back(std::move(entry));
        }
    }
    _toMe = std::move(groups);
    _fromMe = knownFriendEntries(answer, "gifts_from_me");
    _helpers = knownFriendEntries(answer, "helpers_unlock_episode");
    // Fired after all three lists are replaced, so listeners never see new gifts beside old
    // helpers.
    User::dispatch(UserEvent::REQUESTS_UPDATE);
}

void Requests::setHelpersUnlock(json helpers) {
    _helpers = helpers.is_array() ? std::move(helpers) : json::array();
}

void Requests::addRequests(const std::string& type, const std::vector<std::string>& userIds) {
    // These entries have no internal_id; the next updateRequests replaces them with the server's
    // own list.
    for (const auto& id : userIds) _fromMe.push_back({{"type", type}, {"user_id", id}});
}

json Requests::getMyRequestToUser(const std::string& type, const std::string& userId) {
    for (const auto& entry : _fromMe)
        if (Friends::idOf(entry, "type") == type && Friends::idOf(entry, "user_id") == userId) return entry;
    return nullptr;
}

json Requests::getMyRequestsToAccept() {
    json byType = json::array();
    for (const auto& group : _toMe) {
        const std::string type = Friends::idOf(group, "type");
        json* item = nullptr;
        for (auto& i : byType)
            if (i["type"] == type) item = &i;
        // Groups of coin from 1, level from 2 and coin from 3 give coin with ids 1 and 3, then
        // level with id 2.
        if (!item) item = &byType.emplace_back(json{{"type", type}, {"ids", json::array()}});
        (*item)["ids"].push_back(group.value("internal_id", json()));
    }
    return byType;
}

void Requests::requestAccepted(const json& accepted) {
    if (accepted.is_array()) {
        for (const auto& item : accepted) {
            const json* ids = ConvertHelper::find(item, "ids");
            if (!ids || !ids->is_array()) continue;
            const std::string type = Friends::idOf(item, "type");
            for (const auto& id : *ids) {
                const std::string serverId = Friends::idOf(&id);
                for (auto it = _toMe.begin(); it != _toMe.end(); ++it) {
                    // The type must match too, since one sender may have a group for each of
                    // several types.
                    if (Friends::idOf(*it, "internal_id") == serverId && Friends::idOf(*it, "type") == type) {
                        _toMe.erase(it);
                        // erase invalidates the iterator, so the loop has to end here; one group
                        // per sender and type means no second match is lost.
                        break;
                    }
                }
            }
        }
    }
    User::dispatch(UserEvent::REQUESTS_UPDATE);
}

void Requests::clear() {
    reset();
    User::dispatch(UserEvent::REQUESTS_UPDATE);
}

void Requests::reset() {
    _toMe = json::array();
    _fromMe = json::array();
    _helpers = json::array();
}
