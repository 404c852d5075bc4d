#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The gifts and help requests between the player and the friends the game knows. The server names a
// person by its own id; every entry kept here carries that id as `internal_id` and the social
// network's id as `user_id`, and entries of people who are no known friend are dropped.
class Requests {
  public:
    static constexpr const char* TYPE_COIN = "coin";
    static constexpr const char* TYPE_EPISODE = "episode";
    static constexpr const char* TYPE_INVITE = "invite";
    static constexpr const char* TYPE_CHALLENGE = "challenge";
    static constexpr const char* TYPE_LEVEL = "level";

    // Replaces the lists from a "me/common" answer, then fires "requests_update". Requests to the
    // player come one group per sender and type, with the number of entries as `count`. Ignored
    // without a social network.
    static void updateRequests(const nlohmann::json& answer);

    static const nlohmann::json& requestsToMe() { return _toMe; }
    static const nlohmann::json& requestsFromMe() { return _fromMe; }
    static const nlohmann::json& helpersUnlock() { return _helpers; }
    static void setHelpersUnlock(nlohmann::json helpers);

    // What the player has just sent: one entry {type, user_id} per social-network id.
    static void addRequests(const std::string& type, const std::vector<std::string>& userIds);
    // The first request of the type the player sent to that friend, or null.
    static nlohmann::json getMyRequestToUser(const std::string& type, const std::string& userId);
    // The `gifts` of "gifts/take" for everything sent to the player: [{type, ids}] by type in order of
    // first appearance, ids being the senders' server ids.
    static nlohmann::json getMyRequestsToAccept();
    // Drops the groups that "gifts/take" has taken, then fires "requests_update".
    static void requestAccepted(const nlohmann::json& accepted);

    // Empties every list and fires "requests_update" (the account signed out).
    static void clear();
    // Empties every list without a word, for tests.
    static void reset();

  private:
    static inline nlohmann::json _toMe = nlohmann::json::array();
    static inline nlohmann::json _fromMe = nlohmann::json::array();
    static inline nlohmann::json _helpers = nlohmann::json::array();
};
