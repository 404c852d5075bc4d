/*
 * Turns the events of one shared social layer into the ends of sign-ins, requests and posts. A
 * sign-in is a step machine: connect sets the step and asks the layer, an event that fits the
 * current step starts the next request, and finish or fail returns to Idle and reports. Dialogs
 * run beside it in a queue, where the oldest entry takes the next dialog answer. The layer holds a
 * single event handler, so a static owner records which connector has it, and listen must come
 * before calls whose answers are wanted.
 */
#include "net/social/FBConnection.h"

#include <utility>

#include "AppLog.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "net/Connection.h"
#include "net/social/SNConnection.h"
#include "netuser/Friend.h"
#include "netuser/User.h"

using nlohmann::json;
using platform::SocialSdk;

namespace {
// The event's data for the log: access tokens are cut out wherever they sit.
json withoutTokens(const json& data) {
    // Works down through nested arrays and objects, so {"user": {"id": "1", "token": "x"}} becomes
    // {"user": {"id": "1"}}. Anything that is neither comes back unchanged, and the caller's event
    // is not altered.
    if (data.is_array()) {
        json out = json::array();
        for (const json& v : data) out.push_back(withoutTokens(v));
        return out;
    }
    if (!data.is_object()) return data;
    json out = json::object();
    for (const auto& [key, value] : data.items()) {
        if (key == "accessToken" || key == "access_token" || key == "token") continue;
        out[key] = withoutTokens(value);
    }
    return out;
}

// Each profile of the answer's `data` that has an id.
template <class Add>
void eachFriend(const json& answer, Add add) {
    // contains must come before the const operator[], which has no defined result for a missing
    // key. An answer of another shape adds nobody.
    if (!answer.is_object() || !answer.contains("data") || !answer["data"].is_array()) return;
    for (const json& p : answer["data"]) {
        if (!p.is_object() || Friends::idOf(p, "id").empty()) continue;
        auto f = std::make_shared<Friend>();
        f->loadFromObject(p);
        add(std::move(f));
    }
}
}  // namespace

FBConnection::FBConnection(std::shared_ptr<SocialSdk> sdk) : _sdk(std::move(sdk)) {}

FBConnection::~FBConnection() {
    // A newer connector may have taken the handler over by now. Clearing it without this check
    // would leave that one deaf to its own events.
    if (_eventOwner == this) {
        _sdk->setEventHandler({});
        _eventOwner = nullptr;
    }
}

void FBConnection::listen() {
    // A repeated call costs nothing, so connect, sendRequest and sendNoticeOnWall can each call
    // this without knowing who had the handler before.
    if (_eventOwner == this) return;
    _eventOwner = this;
    _sdk->setEventHandler(_life.guard([this](const Event& e) { onEvent(e); }));
}

void FBConnection::connect(Callback onLoaded, Callback onStartLoading, Callback onError) {
    _onLoaded = std::move(onLoaded);
    _onStartLoading = std::move(onStartLoading);
    _onError = std::move(onError);
    _step = Step::SigningIn;
    // The end of a sign-in that cannot start comes on a later turn, as every other end does: the
    // caller is still inside connect here.
    if (!_sdk->isSupported()) return failLater("the social sharing layer is not supported");
    // A false result is not a failure here: it is logged and the sign-in goes on.
    if (!_sdk->create()) AppLog::tr("[FBConnection] the layer's instance was made already");
    if (!_sdk->isFacebookSupported()) return failLater("Facebook is not supported");
    // The handler is in place before init and signIn, so an event raised during either call still
    // arrives.
    listen();
    _sdk->init(appId);
    // On this path onStartLoading runs before connect returns, unlike the failures above.
    // Otherwise the SignedIn event leads to the same loadProfile.
    if (_sdk->isSignedIn()) return loadProfile();
    _sdk->signIn();
}

void FBConnection::onEvent(const Event& event) {
    // As a JSON value, not its dump(): the layer's texts may be broken UTF-8, which dump() throws on.
    AppLog::tr("[FBConnection] event ::", SocialSdk::kindName(event.kind), withoutTokens(event.data));
    // Dialog events are matched by their place in the queue and the rest by the sign-in step, so a
    // dialog can be answered whatever the step is.
    switch (event.kind) {
        case Kind::DialogFinished:
        case Kind::DialogCancelled:
        case Kind::DialogFailed:
            return onDialogEvent(event);
        default:
            return onSignInEvent(event);
    }
}

void FBConnection::onSignInEvent(const Event& event) {
    switch (event.kind) {
        case Kind::SignedIn:
            // The step check drops late or repeated events: a second SignedIn during Profile would
            // otherwise request the profile again.
            if (_step == Step::SigningIn) loadProfile();
            break;
        case Kind::SignInCancelled:
        case Kind::SignInFailed:
            if (_step == Step::SigningIn) fail(SocialSdk::kindName(event.kind));
            break;
        case Kind::ProfileAnswer: {
            if (_step != Step::Profile) break;
            // Without an id the account cannot be told from any other: the sign-in fails rather
            // than binding the device's progress to nobody.
            if (!event.data.is_object() || Friends::idOf(event.data, "id").empty())
                return fail("the profile has no id");
            if (User* player = SNConnection::player()) player->loadFromObject(event.data);
            // The step moves before the request goes out, since an answer is accepted just when
            // the step already matches it.
            _step = Step::AppFriends;
            _sdk->requestFriends({{"fields", APP_FRIEND_FIELDS}});
            break;
        }
        case Kind::ProfileFailed:
            if (_step == Step::Profile) fail("the profile request failed");
            break;
        case Kind::FriendsAnswer:
        case Kind::FriendsFailed:
            // A failed friend request does not fail the sign-in: the list gains nobody and the
            // next phase starts. The invitable friends below follow the same rule, whereas a
            // failed profile ends the sign-in.
            if (_step != Step::AppFriends) break;
            if (event.kind == Kind::FriendsAnswer)
                eachFriend(event.data,
                           [](std::shared_ptr<Friend> f) { Friends::addAppFriend(std::move(f)); });
            loadInvitableFriends();
            break;
        case Kind::GraphAnswer:
        case Kind::GraphFailed:
            if (_step != Step::InvitableFriends) break;
            if (event.kind == Kind::GraphAnswer)
                eachFriend(event.data,
                           [](std::shared_ptr<Friend> f) { Friends::addInvitableFriend(std::move(f)); });
            finish();
            break;
        default:
            break;
    }
}

void FBConnection::loadProfile() {
    // Set before the callback runs, so that the check after it can tell whether the callback ended
    // the sign-in.
    _step = Step::Profile;
    if (_onStartLoading) _onStartLoading();
    if (_step != Step::Profile) return;  // the start of loading may have ended the sign-in
    _sdk->requestProfile(PROFILE_FIELDS);
}

void FBConnection::loadInvitableFriends() {
    _step = Step::InvitableFriends;
    _sdk->graphGet(INVITABLE_PATH, {{"fields", INVITABLE_FIELDS}});
}

void FBConnection::finish() {
    _step = Step::Idle;
    // Set before onLoaded runs, so isLoaded() is already true inside it.
    _loaded = true;
    // The callback moves to a local and the members are emptied first. onLoaded may then call
    // connect again, and its new callbacks are not wiped afterwards.
    auto onLoaded = std::move(_onLoaded);
    _onLoaded = _onStartLoading = _onError = {};
    AppLog::tr("[FBConnection] signed in");
    if (onLoaded) onLoaded();
}

void FBConnection::fail(const std::string& why) {
    // A sign-in that has already ended is not reported twice: finish, fail and logout all leave
    // the step at Idle.
    if (_step == Step::Idle) return;
    AppLog::tr("[FBConnection] sign-in failed ::", why);
    _step = Step::Idle;
    auto onError = std::move(_onError);
    _onLoaded = _onStartLoading = _onError = {};
    if (onError) onError();
}

void FBConnection::failLater(const std::string& why) {
    // The reason is captured by copy, because the reference would be dangling by the time the
    // timer runs.
    platform::Clocks::runtime().afterMs(0, _life.guard([this, why] { fail(why); }));
}

void FBConnection::onDialogEvent(const Event& event) {
    // A dialog event with nobody waiting is dropped; front() on an empty deque is undefined.
    if (_dialogs.empty()) return;
    Dialog dialog = std::move(_dialogs.front());
    // Removed before its callback runs and even when the matching callback is empty. A leftover
    // entry would take the next dialog's answer, and a callback that opens a new dialog simply
    // adds to the end.
    _dialogs.pop_front();
    if (event.kind == Kind::DialogFinished) {
        if (dialog.onOk) dialog.onOk(event.data);
    } else if (event.kind == Kind::DialogCancelled) {
        if (dialog.onCancel) dialog.onCancel();
    } else if (dialog.onFail) {
        dialog.onFail(event.data);
    }
}

void FBConnection::sendRequest(const std::string& message, const IdList& ids, const std::string&,
                               OnAnswer onOk, OnAnswer onFail, Callback onCancel) {
    std::string to;
    // Ids 7, 8 and 9 give "7,8,9". With 120 ids the loop stops after 50 and the log tells of the
    // cut; exactly 50 go out without a log line.
    for (size_t i = 0; i < ids.size() && i < MAX_RECIPIENTS; ++i) to += (i ? "," : "") + ids[i];
    if (ids.size() > MAX_RECIPIENTS)
        AppLog::tr("[FBConnection] sendRequest :: only the first", MAX_RECIPIENTS, "of", ids.size(),
                   "recipients");
    listen();
    // Queued before the dialog opens, so an answer raised during the call finds its callbacks.
    _dialogs.push_back(Dialog{std::move(onOk), std::move(onFail), std::move(onCancel)});
    _sdk->requestDialog(message, Language::getString("app_name"), to);
}

std::string FBConnection::pictureUrl(const std::string& picture) {
    return "http://" + Connection::host() + "/client/posting/" + picture + "_en.jpg";
}

void FBConnection::sendNoticeOnWall(const json& message, const std::string& picture, OnAnswer onOk,
                                    OnAnswer onFail, Callback onCancel) {
    // value() throws on anything but an object, hence the is_object test first. A missing name, or
    // one that is not a string such as 5, gives an empty title.
    const std::string name = message.is_object() && message.value("name", json()).is_string()
                                 ? message["name"].get<std::string>()
                                 : std::string();
    listen();
    _dialogs.push_back(Dialog{std::move(onOk), std::move(onFail), std::move(onCancel)});
    _sdk->shareDialog(name, Language::getString("posting_fb_description"), appPage + "?ref=post",
                      pictureUrl(picture));
}

void FBConnection::logout(Callback callback) {
    // The facade lets go of the connector as it signs out: the sign-out's listener lives in the
    // layer, not in this connector, so the callback still comes.
    _eventOwner = nullptr;
    // Drops a sign-in still under way: its callbacks are released without being called, and a fail
    // that was put off finds Idle and does nothing.
    _step = Step::Idle;
    _onLoaded = _onStartLoading = _onError = {};
    // A raw pointer, because the layer keeps this handler: a shared pointer captured in it would
    // make the layer hold itself alive.
    SocialSdk* sdk = _sdk.get();
    sdk->setEventHandler([sdk, callback = std::move(callback)](const Event& e) mutable {
        // Other events pass by and leave the listener waiting for the sign-out.
        if (e.kind != Kind::SignedOut) return;
        auto done = std::move(callback);
        sdk->setEventHandler({});  // destroys this listener: nothing of it is used after
        if (done) done();
    });
    sdk->signOut();
}
