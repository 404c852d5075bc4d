#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The connector of one social network for one sign-in, and then for the requests and posts of the
// signed-in player.
//
// connect ends in exactly one of onLoaded and onError; onStartLoading comes before onLoaded each time
// the profile begins to load. After the end none of the three runs again. Every sendRequest and
// sendNoticeOnWall ends in exactly one of its onOk, onFail and onCancel (one not given is skipped);
// onOk of sendRequest gets the network's answer with `to` listing the ids the request went to.
class ISNConnection {
  public:
    using Callback = std::function<void()>;
    using OnAnswer = std::function<void(const nlohmann::json&)>;
    using IdList = std::vector<std::string>;

    virtual ~ISNConnection() = default;

    virtual void connect(Callback onLoaded, Callback onStartLoading, Callback onError) = 0;
    virtual void sendRequest(const std::string& message, const IdList& ids,
                             const std::string& type = "invite", OnAnswer onOk = {}, OnAnswer onFail = {},
                             Callback onCancel = {}) = 0;
    virtual void sendNoticeOnWall(const nlohmann::json& message, const std::string& picture,
                                  OnAnswer onOk = {}, OnAnswer onFail = {}, Callback onCancel = {}) = 0;

    // Asked only by panels that no screen shows: no network does anything here, and nothing answers.
    virtual void changeStatus(const std::string&, OnAnswer, OnAnswer, Callback) {}
    virtual void showPaymentOrOrderBox(const nlohmann::json&, int, OnAnswer, OnAnswer, Callback) {}
    virtual void showSettingsBox(int, Callback) {}
    virtual void isUserInGroup(OnAnswer) {}
    virtual void isGameInMenu(OnAnswer) {}

    // The game's community on the network (part of its page address).
    virtual std::string groupID() const = 0;
    // The sign-in has loaded the friend lists.
    virtual bool isLoaded() const = 0;
    // Ends the sign-in on the network as far as it allows, then calls the callback.
    virtual void logout(Callback callback) = 0;
};
