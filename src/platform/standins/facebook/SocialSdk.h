#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// What the social sharing layer of a phone offers the game for Facebook: the sign-in, the profile
// and friends requests, Graph requests, the request and share dialogs and the sign-out. The asking
// calls answer later through the event handler, never inside the call that asked.
class SocialSdk {
  public:
    enum class EventKind {
        SignedIn,
        SignInCancelled,
        SignInFailed,
        ProfileAnswer,
        ProfileFailed,
        FriendsAnswer,
        FriendsFailed,
        GraphAnswer,
        GraphFailed,
        DialogFinished,
        DialogCancelled,
        DialogFailed,
        SignedOut,
    };
    struct Event {
        EventKind kind;
        // What the layer sends with it. A sign-in's data may hold the access token.
        nlohmann::json data;
    };
    using EventHandler = std::function<void(const Event&)>;

    static const char* kindName(EventKind kind);

    virtual ~SocialSdk() = default;

    // One handler at a time: setting one drops the previous; an empty one drops it.
    virtual void setEventHandler(EventHandler handler) = 0;
    virtual bool isSupported() const = 0;
    // False when the instance could not be made (for instance one is made already).
    virtual bool create() = 0;
    virtual bool isFacebookSupported() const = 0;
    virtual void init(const std::string& appId) = 0;
    virtual bool isSignedIn() const = 0;
    virtual void signIn() = 0;
    virtual void requestProfile(const std::vector<std::string>& fields) = 0;
    virtual void requestFriends(const nlohmann::json& params) = 0;
    virtual void graphGet(const std::string& path, const nlohmann::json& params) = 0;
    virtual void requestDialog(const std::string& message, const std::string& title,
                               const std::string& to) = 0;
    virtual void shareDialog(const std::string& name, const std::string& description, const std::string& link,
                             const std::string& picture) = 0;
    virtual void signOut() = 0;

    // The layer of this device. Without one installed: a layer that is not supported.
    static std::shared_ptr<SocialSdk> instance();
    static void setInstance(std::shared_ptr<SocialSdk> sdk);  // nullptr restores the default
};

}  // namespace platform
