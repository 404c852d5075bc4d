#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "net/social/ISNConnection.h"
#include "platform/core/Calls.h"
#include "platform/standins/facebook/SocialSdk.h"

// The Facebook connector, over the device's social sharing layer. A sign-in: the layer's checks,
// the Facebook sign-in unless the player is signed in already, the profile, the friends who play,
// then the friends who can be invited.
class FBConnection : public ISNConnection {
  public:
    static constexpr const char* GROUP_ID = "quorvalen";
    static constexpr size_t MAX_RECIPIENTS = 50;
    static inline const std::vector<std::string> PROFILE_FIELDS{
        "first_name", "last_name", "picture.width(100).height(100)", "locale", "gender", "currency", "name",
        "link",       "age_range"};
    static constexpr const char* APP_FRIEND_FIELDS =
        "id, first_name, last_name,picture.width(100).height(100)";
    static constexpr const char* INVITABLE_FIELDS =
        "id, first_name, last_name, picture.width(100).height(100)";
    static constexpr const char* INVITABLE_PATH = "/me/invitable_friends";

    // Settings.
    static inline std::string appId = "1491617614406543";
    static inline std::string appPage = "https://apps.facebook.com/quorvalen/";

    explicit FBConnection(std::shared_ptr<platform::SocialSdk> sdk = platform::SocialSdk::instance());
    ~FBConnection() override;

    void connect(Callback onLoaded, Callback onStartLoading, Callback onError) override;
    void sendRequest(const std::string& message, const IdList& ids, const std::string& type = "invite",
                     OnAnswer onOk = {}, OnAnswer onFail = {}, Callback onCancel = {}) override;
    void sendNoticeOnWall(const nlohmann::json& message, const std::string& picture, OnAnswer onOk = {},
                          OnAnswer onFail = {}, Callback onCancel = {}) override;
    std::string groupID() const override { return GROUP_ID; }
    bool isLoaded() const override { return _loaded; }
    void logout(Callback callback) override;

    // The picture of a shared post: on the game host, in English.
    static std::string pictureUrl(const std::string& picture);

  private:
    using Event = platform::SocialSdk::Event;
    using Kind = platform::SocialSdk::EventKind;
    enum class Step { Idle, SigningIn, Profile, AppFriends, InvitableFriends };
    struct Dialog {
        OnAnswer onOk, onFail;
        Callback onCancel;
    };

    void listen();
    void onEvent(const Event& event);
    void onSignInEvent(const Event& event);
    void onDialogEvent(const Event& event);
    void loadProfile();
    void loadInvitableFriends();
    void finish();
    void fail(const std::string& why);
    void failLater(const std::string& why);

    std::shared_ptr<platform::SocialSdk> _sdk;
    Callback _onLoaded, _onStartLoading, _onError;
    Step _step = Step::Idle;
    bool _loaded = false;
    // The open dialogs, oldest first: the layer shows one at a time and answers them in order.
    std::deque<Dialog> _dialogs;
    platform::LifeToken _life;

    static inline FBConnection* _eventOwner = nullptr;
};
