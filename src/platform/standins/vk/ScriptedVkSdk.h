#pragma once
#include <deque>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Calls.h"
#include "platform/standins/vk/VkSdk.h"

namespace platform {

// A VK layer without a network: answers come from a fixture of one account and from scripted
// answers queued per method, each delivered on a later runtime turn as the real layer would. Tests
// script it; a development setting installs it with a fixture file so the friend features can be
// tried on a desktop.
//
// The fixture: {"profile": {id, first_name, ...}, "app_friends": [ids], "friends": [profiles]}.
// "users.get" without `user_ids` gives the profile, with them the fixture friends of those ids;
// "friends.getAppUsers" the app friend ids; "friends.get" a page of `friends` by `offset` and
// `count`; "apps.sendRequest" and "wall.post" a plain success.
class ScriptedVkSdk : public VkSdk {
  public:
    struct Call {
        std::string method;
        nlohmann::json params;
    };

    explicit ScriptedVkSdk(nlohmann::json fixture = nlohmann::json::object());
    // Reads a fixture file; a missing or broken file gives an account without friends and says why.
    static std::shared_ptr<ScriptedVkSdk> fromFile(const std::string& path, std::string* error = nullptr);

    // The next answers of a method, in order, before the fixture's.
    void queueAnswer(const std::string& method, nlohmann::json answer);
    void queueError(const std::string& method, Error error);
    // The events that the next sign-ins end in, in order; when none is queued a sign-in gives a new
    // token. AccessDenied is the player cancelling the sign-in screen.
    void queueAuthorizeResult(EventKind kind) { _authorizeResults.push_back(kind); }
    void setInitFails(bool fails) { _initFails = fails; }
    // Sends an event now, as the layer does on its own (a token expiring, a restored sign-in).
    void emitNow(const Event& event);

    void setEventHandler(EventHandler handler) override { _handler = std::move(handler); }
    bool hasEventHandler() const { return static_cast<bool>(_handler); }
    void init(const std::string& appId) override;
    void authorize(const std::vector<std::string>& scopes) override;
    void api(const std::string& method, const nlohmann::json& params, OnAnswer onAnswer,
             OnError onError) override;
    void logout() override { ++_logouts; }

    const std::vector<Call>& calls() const { return _calls; }
    std::vector<Call> callsOf(const std::string& method) const;
    const std::string& appId() const { return _appId; }
    const std::vector<std::string>& scopes() const { return _scopes; }
    int authorizeCount() const { return _authorizeCount; }
    int logoutCount() const { return _logouts; }

  private:
    using Scripted = std::variant<nlohmann::json, Error>;
    void later(std::function<void()> fn);
    void emit(EventKind kind, std::string message = {});
    nlohmann::json fixtureAnswer(const std::string& method, const nlohmann::json& params) const;

    nlohmann::json _fixture;
    std::map<std::string, std::deque<Scripted>> _scripted;
    std::deque<EventKind> _authorizeResults;
    bool _initFails = false;
    EventHandler _handler;
    std::vector<Call> _calls;
    std::string _appId;
    std::vector<std::string> _scopes;
    int _authorizeCount = 0;
    int _logouts = 0;
    LifeToken _life;
};

}  // namespace platform
