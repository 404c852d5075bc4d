#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

// The challenges between the player and friends, from the last "challenge/list" answer: those sent
// to the player as received, and those the player sent grouped by challenge with one item per friend.
class Challenges {
  public:
    static constexpr const char* CMD_LIST = "challenge/list";

    // Asks the server for the list; the answer is stored, then the callback runs.
    static void load(std::function<void()> callback = {});
    // Stores a "challenge/list" answer and fires "challenge_update", so everything that shows the
    // right to try one follows the new list.
    static void update(const nlohmann::json& answer);

    // The last answer, null before the first.
    static const nlohmann::json& challenges() { return _challenges; }
    static const nlohmann::json& challengesToMe() { return _toMe; }
    // [{level_id, score, coins, challenge_id, users: [{user_id, winner_score, uid, status}]}], in the
    // order each challenge first appears.
    static const nlohmann::json& challengesFromMe() { return _fromMe; }

    // The first challenge to the player on the level, or null.
    static nlohmann::json getChallengeByLevelID(int levelId);
    static void deleteMyChallenge(const std::string& challengeId);

    // Both read false before the first answer, and setting them then does nothing.
    static bool canTry();
    static void setCanTry(bool value);  // fires "challenge_update"
    static bool canSend();
    static void setCanSend(bool value);

    // Forgets every challenge and fires "challenge_update" (the account signed out).
    static void clear();
    // Forgets every challenge without a word, for tests.
    static void reset();

  private:
    static inline nlohmann::json _challenges;
    static inline nlohmann::json _toMe = nlohmann::json::array();
    static inline nlohmann::json _fromMe = nlohmann::json::array();
};
