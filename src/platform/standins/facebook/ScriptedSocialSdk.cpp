/*
 * Replays a social account from JSON. The asking methods build their success event from the
 * fixture and pass it to answer, which logs the call, lets a queued event take its place and
 * delivers the result through the clock. The sign-in state changes during the call, while the
 * handler hears of it on a later turn. Creating and initializing are only logged and send no
 * event.
 */
#include "platform/standins/facebook/ScriptedSocialSdk.h"

#include <algorithm>

namespace platform {

using nlohmann::json;

namespace {
// A missing key and a value that is no array both give an empty list, so a partial fixture still
// answers.
json listOf(const json& fixture, const char* key) {
    auto it = fixture.find(key);
    return it != fixture.end() && it->is_array() ? *it : json::array();
}
}  // namespace

// Anything but an object is replaced by an empty one, since the lookups by key need an object.
ScriptedSocialSdk::ScriptedSocialSdk(json fixture)
    : _fixture(fixture.is_object() ? std::move(fixture) : json::object()) {}

bool ScriptedSocialSdk::create() {
    _calls.push_back(Call{"create", json()});
    // True the first time only; the exchange sets the flag and returns its old value.
    return !std::exchange(_created, true);
}

void ScriptedSocialSdk::init(const std::string& appId) {
    _calls.push_back(Call{"init", appId});
    _appId = appId;
}

// The event is settled here, so one queued after the call serves the next call of that name.
void ScriptedSocialSdk::answer(const std::string& call, json params, Event success) {
    _calls.push_back(Call{call, std::move(params)});
    auto& queue = _scripted[call];
    Event next = std::move(success);
    if (!queue.empty()) {
        next = std::move(queue.front());
        queue.pop_front();
    }
    // Follows the event chosen, not the method called: a queued SignInFailed leaves the state as
    // it was.
    if (next.kind == EventKind::SignedIn) _signedIn = true;
    Clocks::runtime().afterMs(0, _life.guard([this, next = std::move(next)] {
        // The handler is looked up at delivery, and an event without one is dropped. Calling a
        // copy lets the handler replace or clear itself while it runs.
        if (auto handler = _handler) handler(next);
    }));
}

void ScriptedSocialSdk::signIn() {
    answer("signIn", json(), Event{EventKind::SignedIn, {{"accessToken", "scripted-token"}}});
}

void ScriptedSocialSdk::requestProfile(const std::vector<std::string>& fields) {
    answer("requestProfile", fields,
           Event{EventKind::ProfileAnswer, _fixture.value("profile", json::object())});
}

void ScriptedSocialSdk::requestFriends(const json& params) {
    answer("requestFriends", params,
           Event{EventKind::FriendsAnswer, {{"data", listOf(_fixture, "app_friends")}}});
}

void ScriptedSocialSdk::graphGet(const std::string& path, const json& params) {
    // Only this exact path reads the fixture; any other still succeeds, with an empty list.
    json data = path == "/me/invitable_friends" ? listOf(_fixture, "invitable_friends") : json::array();
    answer("graphGet", {{"path", path}, {"params", params}}, Event{EventKind::GraphAnswer, {{"data", data}}});
}

void ScriptedSocialSdk::requestDialog(const std::string& message, const std::string& title,
                                      const std::string& to) {
    json data{{"request", "1"}, {"to", json::array()}};
    // Splits at the commas: "12,34" gives "12" from 0 to 2, then "34" from 3 to 5, and the next
    // start, 6, ends the loop. An empty text gives no entries, and neither does a comma at the
    // end.
    for (size_t from = 0; from < to.size();) {
        const size_t comma = std::min(to.find(',', from), to.size());
        data["to"].push_back(to.substr(from, comma - from));
        from = comma + 1;
    }
    answer("requestDialog", {{"message", message}, {"title", title}, {"to", to}},
           Event{EventKind::DialogFinished, data});
}

void ScriptedSocialSdk::shareDialog(const std::string& name, const std::string& description,
                                    const std::string& link, const std::string& picture) {
    answer("shareDialog",
           {{"name", name}, {"description", description}, {"link", link}, {"picture", picture}},
           Event{EventKind::DialogFinished, {{"post_id", "1"}}});
}

void ScriptedSocialSdk::signOut() {
    // Cleared before the answer is chosen, so the player counts as signed out whatever event is
    // queued for this call.
    _signedIn = false;
    answer("signOut", json(), Event{EventKind::SignedOut, json::object()});
}

std::vector<ScriptedSocialSdk::Call> ScriptedSocialSdk::callsOf(const std::string& name) const {
    std::vector<Call> out;
    std::copy_if(_calls.begin(), _calls.end(), std::back_inserter(out),
                 [&](const Call& c) { return c.name == name; });
    return out;
}

}  // namespace platform
