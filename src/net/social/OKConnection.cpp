#include "net/social/OKConnection.h"

#include <algorithm>
#include <utility>

#include "AppLog.h"
#include "managers/Friends.h"
#include "net/social/SNConnection.h"
#include "net/social/utils/WebPageLayer.h"
#include "netuser/Friend.h"
#include "netuser/User.h"

using nlohmann::json;

namespace {

// The network's own refusal of a call (a transport failure is no refusal).
bool refused(const json& answer) {
    return answer.is_object() && (answer.contains("error_msg") || answer.contains("error_code"));
}

bool failed(const json& answer) {
    return answer.is_object() && (answer.contains("error") || answer.contains("error_msg"));
}

std::string uidOf(const json& profile) {
    if (!profile.is_object()) return {};
    const json uid = profile.value("uid", json());
    return Friends::idOf(&uid);
}

bool isAppFriend(const std::string& id) {
    const auto* appIds = Friends::appTmpFriendIds();
    return appIds && std::find(appIds->begin(), appIds->end(), id) != appIds->end();
}

std::string joined(const std::vector<std::string>& ids, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) out += (i > from ? "," : "") + ids[i];
    return out;
}

// A request's or a post's answer, written to the log without its secrets, ends the call in onOk or
// onFail.
void settle(const char* what, const json& answer, const ISNConnection::OnAnswer& onOk,
            const ISNConnection::OnAnswer& onFail, const std::function<json(const json&)>& result) {
    AppLog::tr("[OKConnection]", what, "::", AppLog::redacted(answer));
    if (failed(answer)) {
        if (onFail) onFail(answer);
    } else if (onOk) {
        onOk(result(answer));
    }
}

}  // namespace

OKConnection::~OKConnection() {
    // A page still up is this sign-in's own.
    if (_layer) OkMobile::stopPage();
    removeLayer();
}

void OKConnection::connect(Callback onLoaded, Callback onStartLoading, Callback onError) {
    _onLoaded = std::move(onLoaded);
    _onStartLoading = std::move(onStartLoading);
    _onError = std::move(onError);
    _signingIn = true;
    _loaded = false;
    OkMobile::setApplicationKey(appKey);
    if (auto pair = OkMobile::storedSignIn()) {
        AppLog::tr("[OKConnection] connect :: the stored sign-in");
        OkMobile::setAccessToken(std::move(pair->first));
        OkMobile::setSessionSecretKey(std::move(pair->second));
        _onStoredPair = true;
        // Never inside connect: the caller sets up its state after the call.
        platform::Clocks::runtime().afterMs(0, _life.guard([this] { loadProfile(); }));
        return;
    }
    AppLog::tr("[OKConnection] connect :: the sign-in page");
    showPage();
}

void OKConnection::showPage() {
    _layer = WebPageLayer::open(_life.guard([this] { fail("the page was closed"); }));
    WebPageLayer* layer = _layer.get();
    if (!layer) {
        platform::Clocks::runtime().afterMs(0,
                                            _life.guard([this] { fail("no screen to show the page on"); }));
        return;
    }
    // Without a web view the layer says so and waits for its close button.
    if (!layer->webView()->available()) return;
    OkMobile::init(appId, appKey, SCOPE, layer->webView(),
                   _life.guard([this](const OkMobile::PageResult& r) { onPage(r); }));
}

void OKConnection::onPage(const OkMobile::PageResult& result) {
    if (!signingIn()) return;
    if (!result.ok) return fail("the page gave no sign-in");
    loadProfile();
}

void OKConnection::call(const std::string& method, OkMobile::Params params, OkMobile::Callback onAnswer) {
    OkMobile::api(method, std::move(params), _life.guard(std::move(onAnswer)));
}

void OKConnection::loadProfile() {
    if (!signingIn()) return;
    if (_onStartLoading) _onStartLoading();
    if (!signingIn()) return;  // the start of loading may have ended the sign-in
    call("users.getCurrentUser", {}, [this](const json& a) { onProfile(a); });
}

void OKConnection::onProfile(const json& answer) {
    if (!signingIn()) return;
    if (refused(answer)) {
        // A pair the network no longer takes (expired, or revoked on the site) is of no use to a later
        // sign-in either. One from an earlier sign-in gets the page, once.
        OkMobile::dropStoredSignIn();
        OkMobile::clearSession();
        if (std::exchange(_onStoredPair, false)) {
            AppLog::tr("[OKConnection] the stored sign-in is refused :: the sign-in page");
            return showPage();
        }
    }
    // Without an id the account cannot be told from any other: the sign-in fails rather than binding
    // the device's progress to nobody.
    const std::string uid = failed(answer) ? std::string() : uidOf(answer);
    if (uid.empty()) return fail("users.getCurrentUser gave no profile");
    if (User* player = SNConnection::player()) player->loadFromObject(answer);
    loadAppFriends();
}

void OKConnection::loadAppFriends() {
    call("friends.getAppUsers", {}, [this](const json& a) {
        if (!signingIn()) return;
        std::vector<std::string> ids;
        if (!failed(a) && a.is_object() && a.contains("uids") && a["uids"].is_array())
            for (const json& v : a["uids"])
                if (auto id = Friends::idOf(&v); !id.empty()) ids.push_back(std::move(id));
        if (ids.empty()) return loadInvitableFriends();
        loadProfiles(std::move(ids), 0, true);
    });
}

void OKConnection::loadInvitableFriends() {
    call("friends.get", {}, [this](const json& a) {
        if (!signingIn()) return;
        std::vector<std::string> ids;
        if (a.is_array())
            for (const json& v : a)
                if (auto id = Friends::idOf(&v); !id.empty() && !isAppFriend(id))
                    ids.push_back(std::move(id));
        if (ids.empty()) return finish();
        loadProfiles(std::move(ids), 0, false);
    });
}

void OKConnection::loadProfiles(std::vector<std::string> ids, size_t from, bool appFriends) {
    if (!signingIn()) return;
    if (from >= ids.size()) return appFriends ? loadInvitableFriends() : finish();
    const size_t to = std::min(ids.size(), from + BATCH);
    // Joined before the ids move into the answer's handler.
    OkMobile::Params params{{"uids", joined(ids, from, to)}, {"fields", PROFILE_FIELDS}};
    call("users.getInfo", std::move(params),
         [this, ids = std::move(ids), to, appFriends](const json& a) mutable {
             if (!signingIn()) return;
             if (!a.is_array() || a.empty()) return appFriends ? loadInvitableFriends() : finish();
             for (const json& p : a) {
                 const std::string uid = uidOf(p);
                 if (uid.empty() || (!appFriends && isAppFriend(uid))) continue;
                 auto f = std::make_shared<Friend>();
                 f->loadFromObject(p);
                 appFriends ? Friends::addAppFriend(std::move(f)) : Friends::addInvitableFriend(std::move(f));
             }
             // The next batch starts after the ids asked for, not after the profiles that came back:
             // closed or deleted accounts drop out of an answer.
             loadProfiles(std::move(ids), to, appFriends);
         });
}

void OKConnection::finish() {
    if (!signingIn()) return;
    _signingIn = false;
    _loaded = true;
    removeLayer();
    auto onLoaded = std::move(_onLoaded);
    _onLoaded = _onStartLoading = _onError = {};
    AppLog::tr("[OKConnection] signed in");
    if (onLoaded) onLoaded();
}

void OKConnection::fail(const std::string& why) {
    if (!signingIn()) return;
    AppLog::tr("[OKConnection] sign-in failed ::", why);
    _signingIn = false;
    if (_layer) OkMobile::stopPage();
    removeLayer();
    auto onError = std::move(_onError);
    _onLoaded = _onStartLoading = _onError = {};
    if (onError) onError();
}

void OKConnection::removeLayer() {
    if (WebPageLayer* layer = _layer.get()) layer->destroyLayer();
    _layer.reset();
}

void OKConnection::sendRequest(const std::string& message, const IdList& ids, const std::string&,
                               OnAnswer onOk, OnAnswer onFail, Callback) {
    if (ids.empty()) {
        AppLog::tr("[OKConnection] sendRequest :: nobody to send to");
        if (onFail) onFail(json{{"error", "no recipient"}});
        return;
    }
    // One invitation for every friend given; the request type means nothing to the network. The
    // answer ends the call even after a sign-out, so it holds nothing of the connector.
    OkMobile::api("friends.appInvite",
                  {{"uids", joined(ids, 0, ids.size())}, {"text", message}, {"devices", INVITE_DEVICES}},
                  [onOk = std::move(onOk), onFail = std::move(onFail), ids](const json& a) {
                      settle("sendRequest", a, onOk, onFail, [&ids](const json& answer) {
                          json result = answer.is_object() ? answer : json{{"response", answer}};
                          result["to"] = ids;
                          return result;
                      });
                  });
}

std::string OKConnection::wallText(const std::string& name) {
    return name + "\n :-) " + storePage + " :-)";
}

void OKConnection::sendNoticeOnWall(const json& message, const std::string&, OnAnswer onOk, OnAnswer onFail,
                                    Callback) {
    // Text only: the network takes no picture from the game here.
    const std::string name = message.is_object() && message.value("name", json()).is_string()
                                 ? message["name"].get<std::string>()
                                 : std::string();
    const json item = {{"type", "text"}, {"text", wallText(name)}};
    const json attachment = {{"media", json::array({item})}};
    OkMobile::api("mediatopic.post",
                  {{"attachment", attachment.dump(-1, ' ', false, json::error_handler_t::replace)}},
                  [onOk = std::move(onOk), onFail = std::move(onFail)](const json& a) {
                      settle("sendNoticeOnWall", a, onOk, onFail, [](const json& answer) { return answer; });
                  });
}

void OKConnection::logout(Callback callback) {
    // Signed out means signed out: the next sign-in shows the page again.
    OkMobile::dropStoredSignIn();
    OkMobile::clearSession();
    AppLog::tr("[OKConnection] logout :: the stored sign-in is forgotten");
    if (callback) callback();
}
