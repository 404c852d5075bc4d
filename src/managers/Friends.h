#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "netuser/Friend.h"

// The player's social circle for the whole run: the friends the social connector reported during a
// sign-in and the game server confirmed, and the friends who do not play yet. Every friend carries
// two ids, the social network's (userId) and the game server's (internalId); both are held as text,
// so a number id and its decimal text are one id.
class Friends {
  public:
    using FriendPtr = std::shared_ptr<Friend>;
    using FriendList = std::vector<FriendPtr>;
    using FriendMap = std::map<std::string, FriendPtr>;
    using IdList = std::vector<std::string>;

    // An id as text, or empty for an absent or null value.
    static std::string idOf(const nlohmann::json* value);
    // The id under the key of a record, likewise.
    static std::string idOf(const nlohmann::json& record, std::string_view key);

    // Starts a sign-in afresh: every collection empty, a new temporary set open for the connector.
    static void reset();
    // After a sign-out nothing of the account that left may show: its friends, and also the gifts,
    // help requests and challenges that name them (the lobby's badges follow their events).
    static void signedOut();

    // The connector's report of a friend who plays; the first report of an id wins, and nothing is
    // taken once the server's answer has been merged.
    static void addAppFriend(FriendPtr friend_);
    static void addInvitableFriend(FriendPtr friend_);
    // The reported ids in report order, for "me/common"; none once merged.
    static const IdList* appTmpFriendIds() { return _tmpIds ? &*_tmpIds : nullptr; }

    static const FriendList& appFriends() { return _appFriends; }
    static const IdList& appFriendIds() { return _appFriendIds; }
    static const FriendMap& appFriendsObj() { return _appFriendsObj; }
    static const FriendList& invitableFriends() { return _invitableFriends; }
    static const IdList& invitableFriendIds() { return _invitableFriendIds; }
    static const FriendMap& invitableFriendsObj() { return _invitableFriendsObj; }

    // App friends, then invitable ones.
    static FriendList allFriends();
    static FriendPtr getFiendByID(const std::string& userId);
    static FriendPtr findUserByInternalId(const std::string& internalId);

    // Confirms the reported friends that the "me/common" answer lists, in its order, merging each
    // entry into its friend; then the temporary set is gone until the next reset. Ignored without a
    // social network.
    static void updateFriends(const nlohmann::json& friends);

    static IdList getFriendIds(const FriendList& friends);
    // The server ids of those of the ids that are app friends, in their order.
    static IdList getInternalIds(const IdList& userIds);
    // App friends that no request of the type has been sent to yet.
    static IdList getFriendIdsToSendRequest(const std::string& type);
    // The sender of each group of requests to the player that is an app friend (once per type).
    static IdList getRequestedMeFriends();

    // The app friends with a score on the level, with the player when the level is complete,
    // highest score first.
    static FriendList getSortedScoreFriends(int levelId);
    // The first place whose score on the level is strictly below the score; the length if none.
    static size_t getMyPlaceInTopLevel(const FriendList& list, int levelId, int score);
    // The friend a win has just overtaken on the level, or none.
    static FriendPtr getScoreBeatenUser(const nlohmann::json& levelRecord);
    static FriendList getFriendsOnLevel(int level);
    static FriendPtr getLevelPassedUser(int level);

  private:
    static inline std::optional<FriendMap> _tmpFriends = FriendMap{};
    static inline std::optional<IdList> _tmpIds = IdList{};
    static inline FriendList _appFriends;
    static inline FriendMap _appFriendsObj;
    static inline IdList _appFriendIds;
    static inline FriendList _invitableFriends;
    static inline FriendMap _invitableFriendsObj;
    static inline IdList _invitableFriendIds;
};
