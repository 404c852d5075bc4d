#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The game server's side of gifts and pleas for help between friends. Sending registers what the
// player's social request has just carried ("gifts/send") and then records it in Requests; taking
// tells the server what the player accepts ("gifts/take") and then drops it from what waits for him.
// Either way any answer counts as done: the social request did go out, or the player did accept,
// and the windows show no server error. A callback runs after the record, whatever became of the
// window that started it.
class GiftCommands {
  public:
    using Done = std::function<void()>;

    // "gifts/send" {to: the game-server ids of those receivers who are app friends, type}; once
    // answered the player's request of the type to each receiver (social ids) is on record.
    static void send(const std::string& type, const std::vector<std::string>& receivers, bool blockScreen,
                     Done onDone = {});
    // Help to open the next episode, after the social request reached the receivers.
    static void sendEpisodeHelp(const std::vector<std::string>& receivers, Done onDone = {});
    // "gifts/take" {gifts: [{type, ids: senders' game-server ids}]}, without blocking the screen; once
    // answered those groups are gone from what waits (which fires "requests_update").
    static void take(const nlohmann::json& gifts, Done onDone = {});
};
