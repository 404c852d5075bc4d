#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/social/ISNConnection.h"
#include "platform/core/Calls.h"
#include "platform/standins/vk/VkSdk.h"

// The VK connector, over the device's VK layer: its sign-in screen, its token and its API calls.
// A sign-in: initialise, authorise, the player's profile, the friends who play (in batches), then
// every other friend (in pages).
class VKConnection : public ISNConnection {
  public:
    static constexpr const char* GROUP_ID = "quorva_len";
    static constexpr size_t APP_FRIENDS_BATCH = 1000;
    static constexpr size_t FRIENDS_PAGE = 5000;
    static constexpr int ERROR_AUTHORIZATION_FAILED = 5;

    // Settings.
    static inline std::string appId = "5005061";
    static inline const std::vector<std::string> SCOPES{"wall", "friends", "offline", "groups"};
    // Picture name -> the photo attachment in the game's group.
    static inline std::map<std::string, std::string> wallPictures{
        {"320_320_post", "photo-91393296_364927290"},
        {"320_320_level", "photo-91393296_364927291"},
        {"320_320_point", "photo-91393296_364927292"}};
    static inline std::string storePage = "https://play.google.com/store/apps/details?id=air.quorva.len";

    explicit VKConnection(std::shared_ptr<platform::VkSdk> sdk = platform::VkSdk::instance());
    ~VKConnection() override;

    void connect(Callback onLoaded, Callback onStartLoading, Callback onError) override;
    void sendRequest(const std::string& message, const IdList& ids, const std::string& type = "invite",
                     OnAnswer onOk = {}, OnAnswer onFail = {}, Callback onCancel = {}) override;
    void sendNoticeOnWall(const nlohmann::json& message, const std::string& picture, OnAnswer onOk = {},
                          OnAnswer onFail = {}, Callback onCancel = {}) override;
    std::string groupID() const override { return GROUP_ID; }
    bool isLoaded() const override { return _loaded; }
    void logout(Callback callback) override;

    bool signingIn() const { return _signingIn; }

  private:
    using Error = platform::VkSdk::Error;

    void onEvent(const platform::VkSdk::Event& event);
    void authorize();
    void loadProfile();
    void onProfile(const nlohmann::json& answer);
    void loadAppFriendIds();
    void loadAppFriends(std::vector<std::string> ids, size_t from);
    void loadInvitableFriends(size_t offset);
    void finish();
    void fail(const std::string& why);
    // The sign-in's answer to an error of one of its calls.
    void onSignInError(const char* method, const Error& error);
    // A refused authorisation makes the layer ask for a new one; true when it did.
    bool reauthorizeOn(const Error& error);
    void callApi(const std::string& method, nlohmann::json params,
                 std::function<void(const nlohmann::json&)> onAnswer,
                 std::function<void(const Error&)> onError);

    std::shared_ptr<platform::VkSdk> _sdk;
    Callback _onLoaded, _onStartLoading, _onError;
    bool _loaded = false;
    bool _signingIn = false;
    bool _awaitingToken = false;
    bool _reauthorized = false;  // this sign-in has asked for a new authorisation once
    std::string _playerId;
    platform::LifeToken _life;

    static inline VKConnection* _eventOwner = nullptr;
};
