/*
 * Signs the player in to VK as a chain of asynchronous SDK calls, where the outcome of one step
 * starts the next: init, authorize, the player's profile, the ids of friends who play, their
 * profiles, then the friend pages. finish or fail ends the chain and clears its callbacks; an
 * error in the profile step can end the sign-in, while errors in the friend steps just cut the
 * lists short. Requests and wall posts run apart from the chain but share its SDK and its
 * re-authorisation. _eventOwner records which connector last set the SDK's event handler.
 */
#include "net/social/VKConnection.h"

#include <algorithm>
#include <utility>

#include "AppLog.h"
#include "managers/Friends.h"
#include "net/social/SNConnection.h"
#include "netuser/Friend.h"
#include "netuser/User.h"

using nlohmann::json;
using platform::VkSdk;

namespace {
std::string idText(const json& v) {
    return Friends::idOf(&v);
}

// Gives null for an answer that is not an object, carries an error or has no response. The pointer
// leads into answer, so it must not outlive it.
const json* responseOf(const json& answer) {
    if (!answer.is_object() || answer.contains("error")) return nullptr;
    auto it = answer.find("response");
    return it == answer.end() ? nullptr : &*it;
}

std::shared_ptr<Friend> friendOf(const json& profile) {
    auto f = std::make_shared<Friend>();
    f->loadFromObject(profile);
    return f;
}
}  // namespace

VKConnection::VKConnection(std::shared_ptr<VkSdk> sdk) : _sdk(std::move(sdk)) {}

VKConnection::~VKConnection() {
    // A newer connector may have set its own handler since; clearing it here would leave that
    // one's sign-in without events.
    if (_eventOwner == this) {
        _sdk->setEventHandler({});
        _eventOwner = nullptr;
    }
}

// A call during a running sign-in replaces its callbacks, and the earlier ones are not run. Flags
// and handler are in place before init, so an event raised from inside init finds them ready.
void VKConnection::connect(Callback onLoaded, Callback onStartLoading, Callback onError) {
    _onLoaded = std::move(onLoaded);
    _onStartLoading = std::move(onStartLoading);
    _onError = std::move(onError);
    _reauthorized = _awaitingToken = false;
    _signingIn = true;
    _eventOwner = this;
    _sdk->setEventHandler(_life.guard([this](const VkSdk::Event& e) { onEvent(e); }));
    _sdk->init(appId);
}

void VKConnection::onEvent(const VkSdk::Event& event) {
    // The message of an event may carry the token: only the kind is logged.
    AppLog::tr("[VKConnection] event ::", VkSdk::kindName(event.kind));
    switch (event.kind) {
        case VkSdk::EventKind::InitSucceeded:
            authorize();
            break;
        case VkSdk::EventKind::InitFailed:
        case VkSdk::EventKind::AccessDenied:
            fail(VkSdk::kindName(event.kind));
            break;
        case VkSdk::EventKind::NewToken:
        case VkSdk::EventKind::TokenRenewed:
            // Only the token this sign-in asked for: a second one would load everything twice.
            if (signingIn() && std::exchange(_awaitingToken, false)) loadProfile();
            break;
        case VkSdk::EventKind::TokenRestored:
        case VkSdk::EventKind::TokenExpired:
        case VkSdk::EventKind::TokenAccepted:
            break;
    }
}

void VKConnection::callApi(const std::string& method, json params, std::function<void(const json&)> onAnswer,
                           std::function<void(const Error&)> onError) {
    _sdk->api(method, params, _life.guard(std::move(onAnswer)), _life.guard(std::move(onError)));
}

// Also used by requests and wall posts after sign-in. There the new token starts no loading, since
// onEvent checks signingIn() first.
bool VKConnection::reauthorizeOn(const Error& error) {
    if (error.kind != VkSdk::ErrorKind::ApiError || error.vkErrorCode != ERROR_AUTHORIZATION_FAILED)
        return false;
    AppLog::tr("[VKConnection] authorisation refused by the API, authorising again");
    authorize();
    return true;
}

void VKConnection::authorize() {
    _awaitingToken = true;
    _sdk->authorize(SCOPES);
}

// Handles errors of the profile call. For example, code 5 on users.get authorises again and the
// next token reruns loadProfile, so onStartLoading runs a second time; another code 5 then fails
// the sign-in.
void VKConnection::onSignInError(const char* method, const Error& error) {
    if (!signingIn()) return;
    AppLog::tr("[VKConnection]", method, ":: error", VkSdk::kindName(error.kind), error.vkErrorCode);
    // One new authorisation per sign-in: a layer that keeps refusing would loop for ever.
    if (!_reauthorized && reauthorizeOn(error)) {
        _reauthorized = true;
        return;
    }
    fail(std::string(method) + " failed");
}

void VKConnection::loadProfile() {
    if (_onStartLoading) _onStartLoading();
    if (!signingIn()) return;  // the start of loading may have ended the sign-in
    callApi(
        "users.get", {{"fields", "photo_100,sex"}}, [this](const json& a) { onProfile(a); },
        [this](const Error& e) { onSignInError("users.get", e); });
}

void VKConnection::onProfile(const json& answer) {
    if (!signingIn()) return;
    const json* response = responseOf(answer);
    const json* profile = response && response->is_array() && !response->empty() ? &(*response)[0] : nullptr;
    _playerId = profile && profile->is_object() ? idText(profile->value("id", json())) : "";
    // Without an id the account cannot be told from any other: the sign-in fails rather than
    // binding the device's progress to nobody.
    if (_playerId.empty()) return fail("users.get gave no profile id");
    if (User* player = SNConnection::player()) player->loadFromObject(*profile);
    loadAppFriendIds();
}

// From here on an error costs friends, not the sign-in: both the answer and the error lead on to
// the invitable friends, and from there to finish.
void VKConnection::loadAppFriendIds() {
    callApi(
        "friends.getAppUsers", json::object(),
        [this](const json& answer) {
            std::vector<std::string> ids;
            if (const json* r = responseOf(answer); r && r->is_array())
                for (const json& v : *r)
                    if (auto id = idText(v); !id.empty()) ids.push_back(std::move(id));
            if (ids.empty()) return loadInvitableFriends(0);
            loadAppFriends(std::move(ids), 0);
        },
        [this](const Error& e) {
            AppLog::tr("[VKConnection] friends.getAppUsers :: error", VkSdk::kindName(e.kind), e.vkErrorCode);
            loadInvitableFriends(0);
        });
}

// Asks for one batch, then calls itself from the answer with the next start. With 2,500 ids the
// ranges are 0 to 999, 1000 to 1999 and 2000 to 2499; the call with from = 2500 moves on to the
// invitable friends.
void VKConnection::loadAppFriends(std::vector<std::string> ids, size_t from) {
    if (from >= ids.size()) return loadInvitableFriends(0);
    const size_t to = std::min(ids.size(), from + APP_FRIENDS_BATCH);
    std::string joined;
    // The text is built before the list is moved into the answer's closure. Comparing with from
    // rather than 0 keeps a later batch from starting with a comma: ids 7, 8 and 9 give "7,8,9".
    for (size_t i = from; i < to; ++i) joined += (i > from ? "," : "") + ids[i];
    callApi(
        "users.get", {{"user_ids", joined}, {"fields", "uid,first_name,last_name,photo_100,sex"}},
        [this, ids = std::move(ids), to](const json& answer) mutable {
            const json* r = responseOf(answer);
            if (!r || !r->is_array() || r->empty()) return loadInvitableFriends(0);
            for (const json& p : *r)
                if (p.is_object() && !idText(p.value("id", json())).empty())
                    Friends::addAppFriend(friendOf(p));
            // The next batch starts after the ids asked for, not after the profiles that came back:
            // closed or deleted accounts drop out of an answer.
            loadAppFriends(std::move(ids), to);
        },
        [this](const Error& e) {
            AppLog::tr("[VKConnection] users.get :: error", VkSdk::kindName(e.kind), e.vkErrorCode);
            loadInvitableFriends(0);
        });
}

// Pages through the friends by offset until a page comes back short. With 12,000 friends the
// offsets are 0, 5000 and 10000, and the last page's 2,000 items end it; with exactly 5,000 a
// second, empty page does.
void VKConnection::loadInvitableFriends(size_t offset) {
    callApi(
        "friends.get",
        {{"count", FRIENDS_PAGE}, {"offset", offset}, {"fields", "photo_100,sex"}, {"user_id", _playerId}},
        [this, offset](const json& answer) {
            const json* r = responseOf(answer);
            const json* items = r && r->is_object() && r->contains("items") ? &(*r)["items"] : nullptr;
            if (!items || !items->is_array() || items->empty()) return finish();
            const auto* appIds = Friends::appTmpFriendIds();
            for (const json& p : *items) {
                if (!p.is_object()) continue;
                const std::string id = idText(p.value("id", json()));
                // Ids in the list from Friends are left out, so they do not become invitable as
                // well; a null list excludes nobody.
                if (id.empty() || (appIds && std::find(appIds->begin(), appIds->end(), id) != appIds->end()))
                    continue;
                Friends::addInvitableFriend(friendOf(p));
            }
            if (items->size() < FRIENDS_PAGE) return finish();
            loadInvitableFriends(offset + FRIENDS_PAGE);
        },
        [this](const Error& e) {
            AppLog::tr("[VKConnection] friends.get :: error", VkSdk::kindName(e.kind), e.vkErrorCode);
            finish();
        });
}

// The state is settled and the callbacks are moved out before onLoaded runs, so it sees isLoaded()
// as true and may call connect again without its new callbacks being wiped. An answer that arrives
// after the sign-in has ended stops at the first check.
void VKConnection::finish() {
    if (!signingIn()) return;
    _loaded = true;
    _signingIn = false;
    auto onLoaded = std::move(_onLoaded);
    _onLoaded = _onStartLoading = _onError = {};
    AppLog::tr("[VKConnection] signed in");
    if (onLoaded) onLoaded();
}

// The first failure ends the sign-in; later ones, and events such as a denied re-authorisation
// after a wall post, find signingIn() false and run no callback.
void VKConnection::fail(const std::string& why) {
    if (!signingIn()) return;
    AppLog::tr("[VKConnection] sign-in failed ::", why);
    _signingIn = false;
    auto onError = std::move(_onError);
    _onLoaded = _onStartLoading = _onError = {};
    if (onError) onError();
}

void VKConnection::sendRequest(const std::string& message, const IdList& ids, const std::string& type,
                               OnAnswer onOk, OnAnswer onFail, Callback) {
    if (ids.empty() || ids.front().empty()) {
        AppLog::tr("[VKConnection] sendRequest :: nobody to send to");
        if (onFail) onFail(json{{"error", "no recipient"}});
        return;
    }
    // VK takes a request for one friend at a time; the pickers let the player choose one.
    const std::string to = ids.front();
    callApi(
        "apps.sendRequest", {{"user_id", to}, {"text", message}, {"type", type}},
        [onOk, onFail, to](const json& answer) {
            if (!answer.is_object() || answer.contains("error")) {
                if (onFail) onFail(answer);
                return;
            }
            json result = answer;
            // Added in the form SNConnection::receivers reads, so a request to user "77" comes
            // back with the list ["77"].
            result["to"] = json::array({to});
            if (onOk) onOk(result);
        },
        [this, onFail](const Error& e) {
            AppLog::tr("[VKConnection] apps.sendRequest :: error", VkSdk::kindName(e.kind), e.vkErrorCode);
            // Asks for a new authorisation when that was the cause; this request is not repeated
            // and still reports failure.
            reauthorizeOn(e);
            if (onFail) onFail(json{{"error", e.message}, {"vkErrorCode", e.vkErrorCode}});
        });
}

void VKConnection::sendNoticeOnWall(const json& message, const std::string& picture, OnAnswer onOk,
                                    OnAnswer onFail, Callback) {
    const std::string text = message.is_object() && message.value("name", json()).is_string()
                                 ? message["name"].get<std::string>()
                                 : std::string();
    auto it = wallPictures.find(picture);
    // A known picture gives its photo id, a comma and the store page; an unknown one gives the
    // store page alone.
    const std::string attachments = (it != wallPictures.end() ? it->second + "," : std::string()) + storePage;
    callApi(
        "wall.post", {{"message", text}, {"attachments", attachments}},
        [onOk, onFail](const json& answer) {
            if (!answer.is_object() || answer.contains("error")) {
                if (onFail) onFail(answer);
            } else if (onOk) {
                onOk(answer);
            }
        },
        [this, onFail](const Error& e) {
            AppLog::tr("[VKConnection] wall.post :: error", VkSdk::kindName(e.kind), e.vkErrorCode);
            reauthorizeOn(e);
            if (onFail) onFail(json{{"error", e.message}, {"vkErrorCode", e.vkErrorCode}});
        });
}

void VKConnection::logout(Callback callback) {
    _sdk->logout();
    if (_eventOwner == this) {
        _sdk->setEventHandler({});
        _eventOwner = nullptr;
    }
    if (callback) callback();
}
