#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// What the VK sign-in and API layer of a phone offers the game: an initialisation, a sign-in with
// permissions, API calls, a sign-out, and events of the sign-in. Everything answers later, through
// the event handler or a call's own callbacks, never inside the call that asked.
class VkSdk {
  public:
    enum class EventKind {
        InitSucceeded,
        InitFailed,
        NewToken,
        TokenRenewed,
        AccessDenied,
        TokenRestored,
        TokenExpired,
        TokenAccepted,
    };
    struct Event {
        EventKind kind;
        // What the layer says about it. May carry token data: log the kind, never this.
        std::string message;
    };
    using EventHandler = std::function<void(const Event&)>;

    enum class ErrorKind { ApiError, HttpFailed, Other };
    struct Error {
        ErrorKind kind = ErrorKind::Other;
        int vkErrorCode = 0;  // for ApiError only
        std::string message;
    };
    using OnAnswer = std::function<void(const nlohmann::json&)>;
    using OnError = std::function<void(const Error&)>;

    static const char* kindName(EventKind kind);
    static const char* kindName(ErrorKind kind);

    virtual ~VkSdk() = default;

    // One handler at a time: setting one drops the previous; an empty one drops it.
    virtual void setEventHandler(EventHandler handler) = 0;
    virtual void init(const std::string& appId) = 0;
    virtual void authorize(const std::vector<std::string>& scopes) = 0;
    // Exactly one of onAnswer (the parsed answer, `response` holding the result) and onError runs.
    virtual void api(const std::string& method, const nlohmann::json& params, OnAnswer onAnswer,
                     OnError onError) = 0;
    virtual void logout() = 0;

    // The layer of this device. Without one installed: a layer that answers every initialisation
    // with InitFailed, as a device without the VK application does.
    static std::shared_ptr<VkSdk> instance();
    static void setInstance(std::shared_ptr<VkSdk> sdk);  // nullptr restores the default
};

}  // namespace platform
