/*
 * Pairs an event name with an optional JSON payload. User::dispatch builds the event and fires it
 * under the same type, so a listener can tell from the event which change it got.
 */
#pragma once
#include <string>

#include <nlohmann/json.hpp>

// A change of player data, fired on the dispatcher of User under its type.
class UserEvent {
  public:
    static constexpr const char* RECOVERY_TIMER_UPDATE = "recovery_timer_update";
    // Also fired when a countdown is stopped early by a length of 0 or less.
    static constexpr const char* RECOVERY_TIMER_COMPLETE = "recovery_timer_complete";
    static constexpr const char* LIFES_UPDATE = "lifes_update";
    static constexpr const char* COINS_UPDATE = "coins_update";
    static constexpr const char* BOOSTERS_UPDATE = "boosters_update";
    static constexpr const char* BONUS_UPDATE = "bonus_update";
    static constexpr const char* CHALLENGE_UPDATE = "challenge_update";
    static constexpr const char* REQUESTS_UPDATE = "requests_update";
    static constexpr const char* SOCIAL_CONNECT = "social_connect";
    static constexpr const char* SHOP_LOADED = "shop_loaded";

    // Without params the payload is JSON null, so a listener must not expect keys in it.
    explicit UserEvent(std::string type, nlohmann::json params = nullptr)
        : _type(std::move(type)), _params(std::move(params)) {}

    const std::string& type() const { return _type; }
    const nlohmann::json& params() const { return _params; }

  private:
    std::string _type;
    nlohmann::json _params;
};
