/*
 * Plays a VK account from JSON. An API call is logged, takes the next queued outcome of its method
 * or else one computed from the fixture, and gets it through its own callbacks on a later turn.
 * Sign-in and start-up results go to the shared event handler instead. The outcome is settled
 * during the call, so queueing must come before the call it is meant for.
 */
#include "platform/standins/vk/ScriptedVkSdk.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace platform {

using nlohmann::json;

namespace {
// Brings ids to one form, so that 5 and "5" in a fixture match alike. Other types give an empty
// text.
std::string idText(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    return {};
}

// Returns a reference to avoid copying the list, so the fixture must outlive it; the static empty
// array serves a missing or mistyped key.
const json& listOf(const json& fixture, const char* key) {
    static const json empty = json::array();
    auto it = fixture.find(key);
    return it != fixture.end() && it->is_array() ? *it : empty;
}
}  // namespace

ScriptedVkSdk::ScriptedVkSdk(json fixture)
    : _fixture(fixture.is_object() ? std::move(fixture) : json::object()) {}

std::shared_ptr<ScriptedVkSdk> ScriptedVkSdk::fromFile(const std::string& path, std::string* error) {
    std::ifstream in(path);
    // With exceptions off, broken JSON comes back as a discarded value, which the check below
    // catches along with valid JSON that is no object.
    json fixture = json::parse(in, nullptr, false);
    if (!in || fixture.is_discarded() || !fixture.is_object()) {
        if (error) *error = "cannot read the VK fixture " + path;
        // The caller gets a usable layer even on failure, so only the error text tells the two
        // apart.
        return std::make_shared<ScriptedVkSdk>(json{{"profile", {{"id", 1}, {"first_name", "Test"}}}});
    }
    return std::make_shared<ScriptedVkSdk>(std::move(fixture));
}

// The answer is handed on as it stands, so it must bring its own "response" wrapper like those
// built from the fixture.
void ScriptedVkSdk::queueAnswer(const std::string& method, json answer) {
    _scripted[method].emplace_back(std::move(answer));
}

void ScriptedVkSdk::queueError(const std::string& method, Error error) {
    _scripted[method].emplace_back(std::move(error));
}

void ScriptedVkSdk::later(std::function<void()> fn) {
    Clocks::runtime().afterMs(0, _life.guard(std::move(fn)));
}

void ScriptedVkSdk::emit(EventKind kind, std::string message) {
    later([this, kind, message = std::move(message)] { emitNow(Event{kind, message}); });
}

// Runs the handler inside this call; emit comes here through the clock. The copy lets the handler
// replace itself while it runs.
void ScriptedVkSdk::emitNow(const Event& event) {
    if (auto handler = _handler) handler(event);
}

void ScriptedVkSdk::init(const std::string& appId) {
    _appId = appId;
    emit(_initFails ? EventKind::InitFailed : EventKind::InitSucceeded);
}

void ScriptedVkSdk::authorize(const std::vector<std::string>& scopes) {
    ++_authorizeCount;
    _scopes = scopes;
    EventKind result = EventKind::NewToken;
    if (!_authorizeResults.empty()) {
        result = _authorizeResults.front();
        _authorizeResults.pop_front();
    }
    // The number counts every sign-in, failed ones too: after a cancelled first try, the second
    // gets scripted-token-2.
    emit(result, "access_token=scripted-token-" + std::to_string(_authorizeCount));
}

void ScriptedVkSdk::api(const std::string& method, const json& params, OnAnswer onAnswer, OnError onError) {
    _calls.push_back(Call{method, params});
    auto& queue = _scripted[method];
    Scripted next = json();
    if (!queue.empty()) {
        next = std::move(queue.front());
        queue.pop_front();
    } else {
        next = fixtureAnswer(method, params);
    }
    // Exactly one of the two callbacks is due, chosen by what the outcome holds; an empty one is
    // skipped.
    later([next = std::move(next), onAnswer = std::move(onAnswer), onError = std::move(onError)] {
        if (const auto* error = std::get_if<Error>(&next)) {
            if (onError) onError(*error);
        } else if (onAnswer) {
            onAnswer(std::get<json>(next));
        }
    });
}

json ScriptedVkSdk::fixtureAnswer(const std::string& method, const json& params) const {
    if (method == "users.get") {
        if (!params.contains("user_ids"))
            return {{"response", json::array({_fixture.value("profile", json::object())})}};
        // Matches as a set, so the result keeps the fixture's order, names a friend once however
        // often the id is asked, and leaves out unknown ids.
        std::set<std::string> wanted;
        // Ids are expected as one text such as "2,5"; another type counts as no ids and finds
        // nobody.
        std::stringstream ids(params["user_ids"].is_string() ? params["user_ids"].get<std::string>() : "");
        for (std::string id; std::getline(ids, id, ',');) wanted.insert(id);
        json out = json::array();
        for (const json& f : listOf(_fixture, "friends"))
            if (f.is_object() && wanted.count(idText(f.value("id", json())))) out.push_back(f);
        return {{"response", out}};
    }
    if (method == "friends.getAppUsers") return {{"response", listOf(_fixture, "app_friends")}};
    if (method == "friends.get") {
        const json& all = listOf(_fixture, "friends");
        // The parameters must be a JSON object here, as value throws on other types, null
        // included.
        const size_t offset = params.value("offset", 0u), count = params.value("count", 5000u);
        json items = json::array();
        // With 7 friends, offset 5 and count 5, this gives entries 5 and 6, while the reported
        // count stays the total of 7. An offset past the end gives an empty page.
        for (size_t i = offset; i < all.size() && i < offset + count; ++i) items.push_back(all[i]);
        return {{"response", {{"count", all.size()}, {"items", items}}}};
    }
    if (method == "wall.post") return {{"response", {{"post_id", 1}}}};
    // Any method not handled above, a misspelt one too, succeeds with 1.
    return {{"response", 1}};
}

std::vector<ScriptedVkSdk::Call> ScriptedVkSdk::callsOf(const std::string& method) const {
    std::vector<Call> out;
    std::copy_if(_calls.begin(), _calls.end(), std::back_inserter(out),
                 [&](const Call& c) { return c.method == method; });
    return out;
}

}  // namespace platform
