#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "net/ConnectionLoader.h"
#include "platform/core/EventDispatcher.h"

namespace platform {
class IWebView;
}

// The OK network's two ways in: its sign-in page in a web view, which hands back an access token and
// the session's secret key, and its REST API, where every call carries the token and is signed with
// that secret. Both are static: one player signs in at a time.
//
// The page flow trusts only a redirect to the configured address (same scheme, host, port and path)
// that brings back the random `state` this sign-in sent; every other location is the network's own
// page and is left alone. Locations, tokens and secrets are never logged.
class OkMobile {
  public:
    using Params = std::map<std::string, std::string>;
    using Callback = std::function<void(const nlohmann::json& answer)>;
    struct PageResult {
        bool ok = false;
        std::string error;  // why not, when not ok
    };
    using PageCallback = std::function<void(const PageResult& result)>;

    // The protected storage name of the signed-in pair [access token, session secret key].
    static constexpr const char* STORED_SIGN_IN = "access_token";
    static constexpr const char* FORMAT = "JSON";
    static constexpr size_t STATE_DIGITS = 32;

    // Settings: the network's addresses.
    static inline std::string restAddress = "https://api.ok.ru/fb.do";
    static inline std::string authorizeAddress = "https://connect.ok.ru/oauth/authorize";
    static inline std::string redirectAddress = "https://oauth.mycdn.me/blank.html";

    static void setAccessToken(std::string token);
    static void setSessionSecretKey(std::string secret);
    static void setApplicationKey(std::string key) { _applicationKey = std::move(key); }
    // Forgets the token and the secret (not the application key).
    static void clearSession();

    // The stored pair, when both values are there.
    static std::optional<std::pair<std::string, std::string>> storedSignIn();
    static void dropStoredSignIn();

    // One REST call: the parameters with access_token, application_key, method, format and sig, every
    // name and value percent-encoded into the query of the REST address, POSTed with the body "{}".
    // The callback gets the parsed answer; a transport failure gives {error: ...}.
    static void api(const std::string& method, Params params, Callback callback);
    // The parameters of a call as they go out: the call's own, the added ones and the signature.
    static Params signedParams(const std::string& method, Params params);
    // What is signed: every name but access_token (and sig), in ascending byte order, as name=value with
    // the raw values and nothing between the pairs, then the secret.
    static std::string signedText(const Params& params, const std::string& secret);
    static std::string signature(const Params& params, const std::string& secret);
    static std::string query(const Params& params);
    static size_t callsInFlight() { return _calls.size(); }

    // Starts the page flow in the web view: the authorise page with the application id, the scope, a
    // token response, the redirect address, the mobile layout and a fresh state. The callback runs
    // once, when a trusted redirect brings the pair (stored, and used from then on) or an error; the
    // web view is then disposed. A flow already running is stopped first, without calling back.
    static void init(const std::string& appId, const std::string& appKey, const std::string& scope,
                     std::shared_ptr<platform::IWebView> webView, PageCallback callback);
    // Ends the page flow without calling back and disposes its web view.
    static void stopPage();
    static bool pageRunning() { return _page != nullptr; }
    static std::string authorizeUrl(const std::string& appId, const std::string& scope,
                                    const std::string& state);

    static void reset();  // no session, no page, no call in flight; for tests

  private:
    static void onLocation(const std::string& location);
    static std::string newState();

    static inline std::string _accessToken, _sessionSecretKey, _applicationKey;
    static inline std::shared_ptr<platform::IWebView> _page;
    static inline platform::Subscription _pageListener;
    static inline PageCallback _pageCallback;
    static inline std::string _state;
    static inline std::map<uint64_t, std::unique_ptr<ConnectionLoader>> _calls;
    static inline uint64_t _nextCall = 1;
};
