/*
 * Moves friends from a sign-in's temporary set into the confirmed circle, then answers lookups and
 * rankings over it. reset opens the temporary set, addAppFriend fills it, and updateFriends
 * confirms the friends the server lists and closes it, so the three have to run in that order.
 * Both confirmed and invitable friends are held as a list, a map by social id and an id list,
 * which must change together. The rankings are built anew at each call from the friends' results
 * and the held level record.
 */
#include "managers/Friends.h"

#include <algorithm>

#include "AppLog.h"
#include "managers/Challenges.h"
#include "managers/Levels.h"
#include "managers/Requests.h"
#include "net/Connection.h"
#include "net/social/SNConnection.h"
#include "utils/ConvertHelper.h"

using nlohmann::json;

namespace {

// The friend's score on the level, or none when the friend has no result there.
std::optional<int> scoreOn(const Friend& f, int levelId) {
    const auto result = f.getCompletedLevel(levelId);
    // A result can exist without a score, and that counts as no score too.
    return result ? result->score : std::nullopt;
}

}  // namespace

std::string Friends::idOf(const json* value) {
    if (!value || value->is_null()) return {};
    return ConvertHelper::textForm(value);
}

std::string Friends::idOf(const json& record, std::string_view key) {
    return idOf(ConvertHelper::find(record, key));
}

void Friends::reset() {
    // An engaged optional means the set is open for reports, so a fresh empty map is assigned here
    // rather than a disengaged value.
    _tmpFriends = FriendMap{};
    _tmpIds = IdList{};
    _appFriends.clear();
    _appFriendsObj.clear();
    _appFriendIds.clear();
    _invitableFriends.clear();
    _invitableFriendsObj.clear();
    _invitableFriendIds.clear();
}

void Friends::signedOut() {
    // The friends go first, because Requests::clear fires an event whose listeners must already
    // find the circle empty.
    reset();
    Requests::clear();
    Challenges::clear();
}

void Friends::addAppFriend(FriendPtr friend_) {
    if (!friend_ || !_tmpFriends) return;
    // The id is copied before friend_ is moved into the map, as both collections need it.
    const std::string id = friend_->userId();
    if (id.empty() || _tmpFriends->contains(id)) return;
    _tmpFriends->emplace(id, std::move(friend_));
    // _tmpIds is opened and closed together with _tmpFriends, so the check above covers it as
    // well.
    _tmpIds->push_back(id);
}

void Friends::addInvitableFriend(FriendPtr friend_) {
    if (!friend_) return;
    const std::string id = friend_->userId();
    if (id.empty() || _invitableFriendsObj.contains(id)) return;
    // The map takes a copy of the pointer and the list takes the pointer itself, so both share one
    // Friend.
    _invitableFriendsObj.emplace(id, friend_);
    _invitableFriendIds.push_back(id);
    _invitableFriends.push_back(std::move(friend_));
}

Friends::FriendList Friends::allFriends() {
    FriendList all = _appFriends;
    all.insert(all.end(), _invitableFriends.begin(), _invitableFriends.end());
    return all;
}

Friends::FriendPtr Friends::getFiendByID(const std::string& userId) {
    // App friends are searched first, so an id present in both maps gives the friend who plays.
    if (const auto it = _appFriendsObj.find(userId); it != _appFriendsObj.end()) return it->second;
    if (const auto it = _invitableFriendsObj.find(userId); it != _invitableFriendsObj.end())
        return it->second;
    return nullptr;
}

Friends::FriendPtr Friends::findUserByInternalId(const std::string& internalId) {
    // Invitable friends carry no server id; an entry without one must not land on them.
    if (internalId.empty()) return nullptr;
    for (const auto* list : {&_appFriends, &_invitableFriends})
        for (const auto& f : *list)
            if (f->internalId() == internalId) return f;
    return nullptr;
}

void Friends::updateFriends(const json& friends) {
    if (SNConnection::isNO()) return;
    if (!_tmpFriends) return;  // merged before in this sign-in: the answer confirms nobody
    if (!friends.is_null() && !friends.is_array())
        AppLog::tr("[Friends] updateFriends :: friends is not a list:", friends);
    // With A, B and C reported and an answer listing C and A, the confirmed order is C, A, and B
    // is dropped. An answer that is no list confirms nobody but still closes the set below.
    if (friends.is_array()) {
        for (const auto& entry : friends) {
            const std::string id = idOf(entry, "id");
            const auto it = _tmpFriends->find(id);
            if (id.empty() || it == _tmpFriends->end()) continue;
            const FriendPtr f = it->second;
            // emplace fails for an id listed twice, so the list and ids gain it once, while each
            // entry is still loaded into the friend.
            if (_appFriendsObj.emplace(id, f).second) {
                _appFriends.push_back(f);
                _appFriendIds.push_back(id);
            }
            f->loadFromObject(entry);
        }
    }
    _tmpFriends.reset();
    _tmpIds.reset();
}

Friends::IdList Friends::getFriendIds(const FriendList& friends) {
    IdList ids;
    ids.reserve(friends.size());
    for (const auto& f : friends)
        if (f) ids.push_back(f->userId());
    return ids;
}

Friends::IdList Friends::getInternalIds(const IdList& userIds) {
    IdList ids;
    // Ids of people who are no app friends are skipped, so the result can be shorter than the
    // input and positions need not match.
    for (const auto& id : userIds)
        if (const auto it = _appFriendsObj.find(id); it != _appFriendsObj.end())
            ids.push_back(it->second->internalId());
    return ids;
}

Friends::IdList Friends::getFriendIdsToSendRequest(const std::string& type) {
    IdList ids;
    // A null answer from Requests means nothing of the type was sent; addRequests therefore takes
    // a friend out of the next result.
    for (const auto& id : _appFriendIds)
        if (Requests::getMyRequestToUser(type, id).is_null()) ids.push_back(id);
    return ids;
}

Friends::IdList Friends::getRequestedMeFriends() {
    IdList ids;
    for (const auto& group : Requests::requestsToMe()) {
        // Requests has already rewritten user_id to the social network's id, which is the key of
        // _appFriendsObj.
        std::string id = idOf(group, "user_id");
        if (_appFriendsObj.contains(id)) ids.push_back(std::move(id));
    }
    return ids;
}

Friends::FriendList Friends::getSortedScoreFriends(int levelId) {
    FriendList list;
    for (const auto& f : _appFriends)
        if (scoreOn(*f, levelId)) list.push_back(f);

    const User* player = Connection::shell().player();
    if (player && Levels::isComplete(levelId)) {
        // isComplete has just found this record, so it is not null here.
        const auto record = Levels::getLevelsByID(levelId);
        const json* complete = ConvertHelper::find(*record, "complete");
        const json* score = complete ? ConvertHelper::find(*complete, "score") : nullptr;
        auto me = std::make_shared<Friend>();
        // The player is wrapped in a temporary Friend, shaped like a server entry, so that scoreOn
        // ranks everyone alike. A missing score is passed as null.
        me->loadFromObject({{"id", player->userId()},
                            {"first_name", player->firstName()},
                            {"last_name", player->lastName()},
                            {"picture", {{"data", {{"url", player->photoSmall()}}}}},
                            {"levels_completed",
                             json::array({{{"level_id", levelId}, {"score", score ? *score : json()}}})}});
        // A result without a score ranks nowhere, like a friend's.
        if (scoreOn(*me, levelId)) list.push_back(std::move(me));
    }

    // Equal scores keep their order, which puts the player behind friends with the same score.
    // Every entry has passed scoreOn, so both optionals hold a value.
    std::stable_sort(list.begin(), list.end(), [levelId](const FriendPtr& a, const FriendPtr& b) {
        return *scoreOn(*a, levelId) > *scoreOn(*b, levelId);
    });
    return list;
}

// Expects a list sorted highest first and gives a zero-based place. With scores 500, 300 and 100,
// a score of 300 gives 2, because a tie is not below it, and 50 gives 3.
size_t Friends::getMyPlaceInTopLevel(const FriendList& list, int levelId, int score) {
    for (size_t i = 0; i < list.size(); ++i) {
        const auto theirs = scoreOn(*list[i], levelId);
        if (theirs && *theirs < score) return i;
    }
    return list.size();
}

Friends::FriendPtr Friends::getScoreBeatenUser(const json& levelRecord) {
    const json* complete = ConvertHelper::find(levelRecord, "complete");
    if (!complete) return nullptr;
    const int score = ConvertHelper::getAsInt(ConvertHelper::find(*complete, "score"));
    const int prevScore = ConvertHelper::getAsInt(ConvertHelper::find(*complete, "prevScore"));
    if (score <= prevScore) return nullptr;
    const int levelId = ConvertHelper::getAsInt(ConvertHelper::find(levelRecord, "id"));
    const FriendList list = getSortedScoreFriends(levelId);
    // With friends at 500, 300 and 100 and a rise from 200 to 400, a list that holds the player at
    // 400 is 500, 400, 300, 100. The old place is 3, the new one 2, and the friend with 300 is
    // returned.
    const size_t oldPlace = getMyPlaceInTopLevel(list, levelId, prevScore);
    const size_t newPlace = getMyPlaceInTopLevel(list, levelId, score);
    // A smaller new place is also below the list's length, so the index is in range. When several
    // friends were passed, this is the highest of them.
    return newPlace < oldPlace ? list[newPlace] : nullptr;
}

Friends::FriendList Friends::getFriendsOnLevel(int level) {
    FriendList list;
    for (const auto& f : _appFriends)
        if (f->level() == level) list.push_back(f);
    return list;
}

Friends::FriendPtr Friends::getLevelPassedUser(int level) {
    const FriendList list = getFriendsOnLevel(level);
    // Among several friends on the level, the one confirmed first is taken.
    return list.empty() ? nullptr : list.front();
}
