#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Calls.h"
#include "platform/standins/facebook/SocialSdk.h"

namespace platform {

// A social sharing layer without a network: answers come from a fixture of one account, or from
// the scripted outcomes queued per call, each delivered on a later runtime turn.
//
// The fixture: {"profile": {...}, "app_friends": [profiles], "invitable_friends": [profiles]}.
class ScriptedSocialSdk : public SocialSdk {
  public:
    struct Call {
        std::string name;
        nlohmann::json params;
    };

    explicit ScriptedSocialSdk(nlohmann::json fixture = nlohmann::json::object());

    // The next outcomes of a call ("signIn", "requestProfile", "requestFriends", "graphGet",
    // "requestDialog", "shareDialog"), in order, before the fixture's success.
    void queueEvent(const std::string& call, Event event) { _scripted[call].push_back(std::move(event)); }
    void setSupported(bool supported) { _supported = supported; }
    void setFacebookSupported(bool supported) { _fbSupported = supported; }
    void setSignedIn(bool signedIn) { _signedIn = signedIn; }

    void setEventHandler(EventHandler handler) override { _handler = std::move(handler); }
    bool hasEventHandler() const { return static_cast<bool>(_handler); }
    bool isSupported() const override { return _supported; }
    bool create() override;
    bool isFacebookSupported() const override { return _fbSupported; }
    void init(const std::string& appId) override;
    bool isSignedIn() const override { return _signedIn; }
    void signIn() override;
    void requestProfile(const std::vector<std::string>& fields) override;
    void requestFriends(const nlohmann::json& params) override;
    void graphGet(const std::string& path, const nlohmann::json& params) override;
    void requestDialog(const std::string& message, const std::string& title, const std::string& to) override;
    void shareDialog(const std::string& name, const std::string& description, const std::string& link,
                     const std::string& picture) override;
    void signOut() override;

    const std::vector<Call>& calls() const { return _calls; }
    std::vector<Call> callsOf(const std::string& name) const;
    const std::string& appId() const { return _appId; }

  private:
    void answer(const std::string& call, nlohmann::json params, Event success);

    nlohmann::json _fixture;
    std::map<std::string, std::deque<Event>> _scripted;
    bool _supported = true, _fbSupported = true, _signedIn = false, _created = false;
    EventHandler _handler;
    std::vector<Call> _calls;
    std::string _appId;
    LifeToken _life;
};

}  // namespace platform
