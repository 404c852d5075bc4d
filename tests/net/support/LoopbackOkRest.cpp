/*
 * Plays the peer's side of a REST call: handle() turns the HTTP request into a Call, checks the
 * session, the signature and the application key in that order, and lets answer() build the reply
 * from the fixture. Refused calls are recorded as well as answered ones. A refusal is a JSON body
 * with an error_code and handle() sets no HTTP status for it, so a client has to read the body to
 * notice. Until setAccount() brings sessions, every token is refused.
 */
#include "net/support/LoopbackOkRest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

using nlohmann::json;

namespace {

// Computed here with OpenSSL itself, apart from the game's code, so the peer checks rather than echoes.
std::string md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    std::string out;
    // Room for two hex digits and the terminating zero: byte 10 is written as "0a", so a 16-byte
    // digest gives 32 lower-case characters.
    char byte[3];
    for (unsigned int i = 0; i < size; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", digest[i]);
        out += byte;
    }
    return out;
}

json refusal(int code, const std::string& msg) {
    return {{"error_code", code}, {"error_msg", msg}, {"error_data", nullptr}};
}

// Ids may stand in the fixture as text or as whole numbers: both 42 and "42" match the id "42".
// Anything but an array matches nothing.
bool listed(const json& list, const std::string& id) {
    if (!list.is_array()) return false;
    return std::any_of(list.begin(), list.end(), [&](const json& v) {
        return (v.is_string() && v.get<std::string>() == id) ||
               (v.is_number_integer() && std::to_string(v.get<long long>()) == id);
    });
}

}  // namespace

json LoopbackOkRest::accountFixture() {
    std::ifstream in(std::string(MATCH3_SOURCE_DIR) + "/tests/net/support/ok_account.json");
    std::stringstream text;
    text << in.rdbuf();
    // Parsing with exceptions off: an absent or malformed file gives a discarded value instead of
    // a throw.
    return json::parse(text.str(), nullptr, false);
}

json LoopbackOkRest::profile(const std::string& uid) {
    return {{"uid", uid},         {"first_name", "F" + uid}, {"last_name", "L"},
            {"gender", "female"}, {"locale", "ru"},          {"pic_1", "http://p/" + uid}};
}

void LoopbackOkRest::setAccount(json fixture) {
    std::lock_guard lock(_mutex);
    _account = std::move(fixture);
}

void LoopbackOkRest::revoke(const std::string& token) {
    std::lock_guard lock(_mutex);
    if (_account.contains("sessions")) _account["sessions"].erase(token);
}

std::vector<LoopbackOkRest::Call> LoopbackOkRest::calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

std::vector<LoopbackOkRest::Call> LoopbackOkRest::callsOf(const std::string& method) const {
    std::vector<Call> out;
    // calls() takes the mutex and hands back a copy, so the loop runs unlocked. Locking here as
    // well would block, since the mutex is not recursive.
    for (auto& c : calls())
        if (c.method == method) out.push_back(c);
    return out;
}

std::vector<std::string> LoopbackOkRest::methods() const {
    std::vector<std::string> out;
    for (auto& c : calls()) out.push_back(c.method);
    return out;
}

void LoopbackOkRest::clearCalls() {
    std::lock_guard lock(_mutex);
    _calls.clear();
}

void LoopbackOkRest::handle(const httplib::Request& req, httplib::Response& res) {
    Call call;
    call.httpMethod = req.method;
    call.contentType = req.get_header_value("Content-Type");
    call.body = req.body;
    const size_t q = req.target.find('?');
    call.rawQuery = q == std::string::npos ? std::string() : req.target.substr(q + 1);
    for (const auto& [name, value] : req.params) call.params[name] = value;
    call.method = call.params.count("method") ? call.params["method"] : "";
    json out;
    {
        // Held until the call is recorded, because answer() reads _account without locking.
        std::lock_guard lock(_mutex);
        const json sessions = _account.value("sessions", json::object());
        const std::string token = call.params["access_token"];
        if (sessions.contains(token) && sessions[token].is_string()) {
            // The map runs in name order, which fixes the text to hash: b=2 and a=1 with the
            // secret S give "a=1b=2S". The token and the signature itself stay out of it.
            std::string text;
            for (const auto& [name, value] : call.params)
                if (name != "access_token" && name != "sig") text += name + "=" + value;
            call.signatureValid = md5Hex(text + sessions[token].get<std::string>()) == call.params["sig"];
        }
        // The token comes first because an unknown one has no secret to check a signature with. A
        // session whose secret is not text leaves signatureValid false and ends in error 104.
        if (!sessions.contains(token)) {
            out = refusal(102, "PARAM_SESSION_EXPIRED : Session expired");
        } else if (!call.signatureValid) {
            out = refusal(104, "PARAM_SIGNATURE : Invalid signature");
        } else if (call.params["application_key"] != _account.value("application_key", "") ||
                   call.params["format"] != "JSON") {
            out = refusal(101, "PARAM_API_KEY : Application key is unknown");
        } else {
            out = answer(call);
        }
        _calls.push_back(call);
    }
    res.set_content(out.dump(), "application/json");
}

json LoopbackOkRest::answer(const Call& call) {
    const std::string& m = call.method;
    if (m == "users.getCurrentUser") return _account.value("profile", json::object());
    if (m == "friends.getAppUsers") return {{"uids", _account.value("app_uids", json::array())}};
    if (m == "friends.get") return _account.value("friends", json::array());
    if (m == "users.getInfo") {
        json list = json::array();
        // "1,2,3" with 2 listed in "gone" gives the profiles of 1 and 3, in the order asked;
        // without uids the list is empty.
        std::stringstream uids(call.params.count("uids") ? call.params.at("uids") : "");
        for (std::string uid; std::getline(uids, uid, ',');)
            if (!listed(_account.value("gone", json::array()), uid)) list.push_back(profile(uid));
        return list;
    }
    if (m == "friends.appInvite") return {{"success", true}};
    if (m == "mediatopic.post") return "681234567";
    return refusal(3, "METHOD : Method is unknown");
}
