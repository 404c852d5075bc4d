/*
 * Obtains an OK session and signs REST calls with it. init opens the authorise page and listens to
 * its location; onLocation accepts the redirect bearing this flow's state, keeps and stores the
 * token and secret, stops the page and reports. api builds the signed query from those static
 * values and holds its loader in _calls until the answer comes. A pair read by storedSignIn must
 * be handed to the two setters before calls use it.
 */
#include "net/social/utils/OkMobile.h"

#include "AppLog.h"
#include "net/ConnectionLoader.h"
#include "platform/core/Random.h"
#include "platform/net/Md5.h"
#include "platform/net/Url.h"
#include "platform/standins/webview/IWebView.h"
#include "platform/store/ProtectedStore.h"

using nlohmann::json;
using platform::Url;

void OkMobile::setAccessToken(std::string token) {
    AppLog::addSecret(token);
    _accessToken = std::move(token);
}

void OkMobile::setSessionSecretKey(std::string secret) {
    AppLog::addSecret(secret);
    _sessionSecretKey = std::move(secret);
}

void OkMobile::clearSession() {
    _accessToken.clear();
    _sessionSecretKey.clear();
}

std::optional<std::pair<std::string, std::string>> OkMobile::storedSignIn() {
    auto pair = platform::ProtectedStore::read(STORED_SIGN_IN);
    if (!pair || pair->size() != 2 || (*pair)[0].empty() || (*pair)[1].empty()) return std::nullopt;
    return std::make_pair((*pair)[0], (*pair)[1]);
}

void OkMobile::dropStoredSignIn() {
    platform::ProtectedStore::remove(STORED_SIGN_IN);
}

// For example, b=2, a=1 and an access_token, with the secret s, give "a=1b=2s".
std::string OkMobile::signedText(const Params& params, const std::string& secret) {
    std::string text;
    for (const auto& [name, value] : params)  // a std::map of std::string runs in byte order
        if (name != "access_token" && name != "sig") text += name + "=" + value;
    return text + secret;
}

std::string OkMobile::signature(const Params& params, const std::string& secret) {
    return platform::Md5::hex(signedText(params, secret));
}

OkMobile::Params OkMobile::signedParams(const std::string& method, Params params) {
    // The added values replace the caller's under the same names, and all must be in before the
    // signature is taken, since it covers them except the token.
    params["access_token"] = _accessToken;
    params["application_key"] = _applicationKey;
    params["method"] = method;
    params["format"] = FORMAT;
    params.erase("sig");
    params["sig"] = signature(params, _sessionSecretKey);
    return params;
}

std::string OkMobile::query(const Params& params) {
    std::string q;
    for (const auto& [name, value] : params) {
        if (!q.empty()) q += '&';
        q += Url::encode(name) + "=" + Url::encode(value);
    }
    return q;
}

void OkMobile::api(const std::string& method, Params params, Callback callback) {
    const std::string url = restAddress + "?" + query(signedParams(method, std::move(params)));
    const uint64_t id = _nextCall++;
    auto loader = std::make_unique<ConnectionLoader>(
        url, json::object(), [id, method, callback = std::move(callback)](const json& answer) {
            // The loader goes first: the callback may start the next call, or reset everything.
            _calls.erase(id);
            if (callback) callback(answer);
        });
    // The loader is stored before load() runs, so a callback fired from inside load() finds its
    // entry to erase.
    ConnectionLoader* raw = loader.get();
    _calls.emplace(id, std::move(loader));
    raw->load();
}

std::string OkMobile::newState() {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string state;
    for (size_t i = 0; i < STATE_DIGITS; ++i) state.push_back(DIGITS[platform::Random::nextInt(16)]);
    return state;
}

std::string OkMobile::authorizeUrl(const std::string& appId, const std::string& scope,
                                   const std::string& state) {
    return authorizeAddress + "?" +
           query({{"client_id", appId},
                  {"scope", scope},
                  {"response_type", "token"},
                  {"redirect_uri", redirectAddress},
                  {"layout", "m"},
                  {"state", state}});
}

void OkMobile::init(const std::string& appId, const std::string& appKey, const std::string& scope,
                    std::shared_ptr<platform::IWebView> webView, PageCallback callback) {
    // A null web view still ends a running flow; then nothing new starts and no callback runs.
    stopPage();
    if (!webView) return;
    setApplicationKey(appKey);
    _page = std::move(webView);
    _pageCallback = std::move(callback);
    _state = newState();
    // Listening begins before load, so the first location change is not missed.
    _pageListener = _page->onLocationChange([](const std::string& location) { onLocation(location); });
    _page->assignFocus();
    AppLog::tr("[OkMobile] init :: the sign-in page");
    _page->load(authorizeUrl(appId, scope, _state));
}

void OkMobile::onLocation(const std::string& location) {
    if (!_page) return;
    const auto url = Url::parse(location);
    const auto redirect = Url::parse(redirectAddress);
    // The network's own sign-in and consent pages, and anything that only looks like the redirect.
    if (!url || !redirect || !url->samePage(*redirect)) return;
    auto vars = Url::variables(url->query);
    // The token response brings its values in the fragment; where both parts hold a name, the
    // fragment's value wins.
    for (auto& [name, value] : Url::variables(url->fragment)) vars[name] = std::move(value);
    // A missing state reads as empty and cannot match, since _state has 32 digits while a page
    // runs. The flow stays open after a refusal, waiting for another redirect.
    if (vars["state"] != _state) {
        AppLog::tr("[OkMobile] page :: a redirect without this sign-in's state is refused");
        return;
    }
    PageResult result;
    const std::string& token = vars["access_token"];
    const std::string& secret = vars["session_secret_key"];
    if (!token.empty() && !secret.empty()) {
        setAccessToken(token);
        setSessionSecretKey(secret);
        platform::ProtectedStore::write(STORED_SIGN_IN, {token, secret});
        result.ok = true;
        AppLog::tr("[OkMobile] page :: signed in");
    } else {
        result.error = !vars["error"].empty() ? vars["error"] : "the redirect brought no sign-in";
        // The error's text comes from outside: it is handed on, not logged.
        AppLog::tr("[OkMobile] page :: the sign-in was not given");
    }
    // Moved out because stopPage clears it. The page is gone before the callback runs, so the
    // callback may call init again.
    auto callback = std::move(_pageCallback);
    stopPage();
    if (callback) callback(result);
}

void OkMobile::stopPage() {
    _pageListener.reset();
    _pageCallback = {};
    _state.clear();
    // _page is emptied before dispose, so a location change raised during disposal is ignored by
    // onLocation.
    if (auto page = std::move(_page)) page->dispose();
}

void OkMobile::reset() {
    stopPage();
    clearSession();
    _applicationKey.clear();
    // _nextCall keeps counting, so the ids of dropped calls are not reused.
    _calls.clear();
}
