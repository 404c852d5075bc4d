/*
 * Keeps the current network code and its connector in static state that other code reads. create
 * sets the code and, for the three known networks, builds the connector through the injected
 * factory if there is one, else through the local one. logout undoes both, and reset also drops
 * the factory. The page and task lookups branch on the current code, while isLoginedToRUSN reads
 * the stored network instead.
 */
#include "net/social/SNConnection.h"

#include "AppLog.h"
#include "net/Connection.h"
#include "net/LocalConnection.h"
#include "net/social/FBConnection.h"
#include "net/social/OKConnection.h"
#include "net/social/VKConnection.h"

namespace {
std::shared_ptr<ISNConnection> gameConnector(const std::string& code) {
    if (code == SNConnection::PLATFORM_VK) return std::make_shared<VKConnection>();
    if (code == SNConnection::PLATFORM_FB) return std::make_shared<FBConnection>();
    if (code == SNConnection::PLATFORM_OK) return std::make_shared<OKConnection>();
    return nullptr;
}
}  // namespace

void SNConnection::create(const std::string& type) {
    _platform = type;
    AppLog::tr("[SNConnection] create :: " + type);
    if (type != PLATFORM_FB && type != PLATFORM_OK && type != PLATFORM_VK) return;
    _snApi = _factory ? _factory(type) : gameConnector(type);
}

void SNConnection::logout(ISNConnection::Callback callback) {
    AppLog::tr("[SNConnection] logout");
    // The code changes first, so isNO() already holds when the callback runs.
    _platform = PLATFORM_NO;
    // Dropped first: the callback may start a new sign-in.
    auto api = std::move(_snApi);
    _snApi.reset();
    // Without a connector there is nothing to sign out of, yet the callback still runs, so the
    // caller's next step is not left waiting.
    if (api) {
        api->logout(std::move(callback));
    } else if (callback) {
        callback();
    }
}

std::string SNConnection::funPage() {
    if (!_snApi) return {};
    if (isFB()) return fbAddress + "/" + _snApi->groupID();
    if (isOK()) return okAddress + "/group/" + _snApi->groupID();
    if (isVK()) return vkAddress + "/" + _snApi->groupID();
    return {};
}

int SNConnection::likeTaskID() {
    if (isFB()) return 1;
    if (isOK()) return 4;
    if (isVK()) return 2;
    return 0;
}

bool SNConnection::isLoginedToRUSN() {
    const auto sn = LocalConnection::loadData(LocalConnection::SOCIAL_NETWORK);
    return sn == PLATFORM_OK || sn == PLATFORM_VK;
}

User* SNConnection::player() {
    return Connection::shell().player();
}

void SNConnection::setFactory(Factory factory) {
    _factory = std::move(factory);
}

void SNConnection::armLoginListener() {
    if (_armLoginListener) _armLoginListener();
}

void SNConnection::reset() {
    _platform.clear();
    _snApi.reset();
    _factory = {};
}

std::vector<std::string> SNConnection::receivers(const nlohmann::json& answer) {
    std::vector<std::string> ids;
    if (!answer.is_object()) return ids;
    const auto to = answer.find("to");
    if (to == answer.end() || !to->is_array()) return ids;
    for (const nlohmann::json& id : *to) {
        // Empty texts and other types are skipped, and numbers become their JSON text: a list of
        // "12", 34, "" and null gives "12" and "34".
        if (id.is_string() && !id.get_ref<const std::string&>().empty())
            ids.push_back(id.get<std::string>());
        else if (id.is_number())
            ids.push_back(id.dump());
    }
    return ids;
}
