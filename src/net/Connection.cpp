#include "net/Connection.h"

#include <algorithm>
#include <exception>

#include "AppLog.h"
#include "UI/Map.h"
#include "UI/window/MessageWindow.h"
#include "fakeServerPkg/FakeServer.h"
#include "helpers/WindowHelper.h"
#include "managers/Challenges.h"
#include "managers/Episodes.h"
#include "managers/Friends.h"
#include "managers/Language.h"
#include "managers/Requests.h"
#include "net/ServerCommands.h"
#include "net/inAppPurchase/MobilePurchase.h"
#include "net/social/SNConnection.h"
#include "netuser/User.h"
#include "utils/ConvertHelper.h"

using nlohmann::json;

namespace {

// The way the managers reach the server (ServerCommands::call), answered by this client.
class ConnectionCommands final : public ServerCommands {
  public:
    void callMethod(const std::string& cmd, json params, OnOk onOk, OnFail onFail, bool blockScreen,
                    bool addToken, bool logging) override {
        Connection::callMethod(cmd, std::move(params), std::move(onOk), std::move(onFail), blockScreen,
                               addToken, logging);
    }
};

std::shared_ptr<ConnectionShell>& shellSlot() {
    static std::shared_ptr<ConnectionShell> s;
    return s;
}

bool hasKey(const json& answer, const char* key) {
    return answer.is_object() && answer.contains(key);
}

bool isExpiredToken(const json& answer) {
    if (!hasKey(answer, "code")) return false;
    const json& code = answer["code"];
    return code.is_number() && code == 1;
}

// The ids of the friends who play, as the social connector gathered them; null once "me/common" has
// confirmed them, until the next sign-in.
json appFriendIds() {
    const Friends::IdList* ids = Friends::appTmpFriendIds();
    return ids ? json(*ids) : json();
}

User* thePlayer() {
    return Connection::shell().player();
}

int playerCoins() {
    if (const User* p = thePlayer()) return p->coins();
    return FakeServer::getUserDB().coins;
}

// An account id of an answer as text (servers may send it as a number); empty when there is none.
std::string idText(const json* id) {
    if (!id || !(id->is_string() || id->is_number())) return {};
    return ConvertHelper::textForm(*id);
}

// "auth/v2" is built from the device record as it is when the chain starts.
json authParams() {
    const UserDB record = FakeServer::getUserDB();
    return {{"user_id", record.external_id}, {"platform", record.platform}, {"name", record.name},
            {"first_name", "first_name"},    {"last_name", "last_name"},    {"locale", Language::lang()},
            {"gender", record.gender},       {"device", "android"}};
}

}  // namespace

void ConnectionShell::onlineAgain() {
    Connection::tryAuth();
}

void Connection::setHost(std::string host, bool plainHttp) {
    _host = std::move(host);
    _plainHttp = plainHttp;
}

std::string Connection::hostUrl() {
    return (_plainHttp ? "http://" : "https://") + _host + "/api/";
}

void Connection::setToken(std::string token) {
    AppLog::addSecret(token);
    _token = std::move(token);
}

void Connection::setShell(std::shared_ptr<ConnectionShell> shell) {
    shellSlot() = std::move(shell);
}

ConnectionShell& Connection::shell() {
    static ConnectionShell none;
    return shellSlot() ? *shellSlot() : none;
}

void Connection::install() {
    ServerCommands::install(std::make_shared<ConnectionCommands>());
}

// ---- the start-up chain; each step goes on from the answer of the one before ----

void Connection::tryAuth() {
    AppLog::tr("[Connection] tryAuth");
    callMethod(
        CMD_AUTH, authParams(), &Connection::onAuth, [] { onAuth(json::object()); }, false);
}

void Connection::onAuth(const json& answer) {
    const json* token = ConvertHelper::find(answer, "token");
    if (token && token->is_string() && !token->get_ref<const std::string&>().empty()) {
        setToken(token->get<std::string>());
    } else {
        AppLog::tr("[Connection] tryAuth :: the sign-in brought no token; the one held stays");
    }
    callMethod(
        CMD_COMMON, {{"ids", appFriendIds()}}, &Connection::onCommon, [] { onCommon(json::object()); },
        false);
}

void Connection::onCommon(const json& answer) {
    const json* friends = ConvertHelper::find(answer, "friends");
    Friends::updateFriends(friends ? *friends : json());
    const json* episodes = ConvertHelper::find(answer, "episodes");
    Episodes::updateEpisodes(episodes ? *episodes : json());
    Requests::updateRequests(answer);

    // The device's progress goes to the server only for the same account, and only when the two
    // disagree on the level; the server's answer then says what the level is.
    const json* user = ConvertHelper::find(answer, "user");
    const UserDB device = FakeServer::getUserDB();
    const std::string serverId = user ? idText(ConvertHelper::find(*user, "external_id")) : std::string();
    if (FakeServer::isOnline() && !serverId.empty() && serverId == device.external_id &&
        ConvertHelper::getAsInt(ConvertHelper::find(*user, "level")) != device.level) {
        json completed = FakeServer::getLevelsCompleted();
        if (!completed.is_array()) completed = json::array();
        callMethod(
            CMD_SYNC, {{"user", device.toSyncObject()}, {"levels_completed", std::move(completed)}},
            &Connection::goOnWithUser, [] { goOnWithUser(json::object()); }, false);
        return;
    }
    goOnWithUser({{"user", user ? *user : json()}});
}

void Connection::goOnWithUser(const json& answer) {
    const json* user = ConvertHelper::find(answer, "user");
    if (user && user->is_object()) {
        if (User* p = thePlayer()) p->loadFromObject(*user);
        FakeServer::saveUserDB(*user);
    } else if (User* p = thePlayer()) {
        // A sync answered on the device (the network failed meanwhile) or a broken answer brings no
        // record: the device's own stands, rather than the player record's start values or a server
        // record that would overwrite the device's progress.
        AppLog::tr("[Connection] tryAuth :: no player record in the answer; the device's is taken");
        p->loadFromObject(FakeServer::getUserDB().toServerProtocol());
    }
    const int level = thePlayer() ? thePlayer()->level() : FakeServer::getUserDB().level;
    Episodes::updateCurrentEpisode(level);
    Map::setCurrentLevel(level);
    Map::loadMap(
        Episodes::currentUserEpisode(), [] { MobilePurchase::loadShop(&Connection::onShopLoaded); }, true);
}

void Connection::onShopLoaded() {
    AppLog::tr("[Connection] onShopLoaded");
    if (shell().isScreenGame()) {
        shell().hideTransitionLoader();
        return;
    }
    shell().hideLoader(SN_LOGIN_LOADER_KEY);
    shell().showTransitionLoader([] { shell().switchToLobby(); });
    if (!SNConnection::isNO() && FakeServer::isOnline()) Challenges::load();
}

// ---- buying ----

void Connection::buyForCoins(const StoreBuys::Product& product, OnOk onOk, OnFail onFail) {
    AppLog::tr("[Connection] buyForCoins START obj:", product.toObject());
    if (playerCoins() >= product.coins) {
        callMethod(CMD_PAYMENT_PRODUCT, {{"id", product.id}, {"coins", product.coins}}, std::move(onOk),
                   std::move(onFail));
        return;
    }
    askToBuyCoins(product, std::move(onOk), std::move(onFail));
}

void Connection::askToBuyCoins(const StoreBuys::Product& product, OnOk onOk, OnFail onFail) {
    auto onYes = [product, onOk, onFail] {
        const auto pack = StoreBuys::getNearCoinsPack(product.coins - playerCoins());
        if (!pack) {
            AppLog::tr("[Connection] buyForCoins :: the store has no coin packs");
            return;
        }
        buyProduct(
            *pack,
            [product, onOk, onFail](const StoreBuys::CoinPack&) { buyForCoins(product, onOk, onFail); },
            [] { AppLog::tr("[Connection] buyForCoins :: failed to buy coins!!!"); });
    };
    askWhenNoMessageIsOpen([onYes = std::move(onYes)] {
        if (!WindowHelper::container()) {
            AppLog::tr("[Connection] buyForCoins :: no window layer to ask in");
            return;
        }
        MessageWindow::show(Language::getString("msg_not_enough_coins"), onYes);
    });
}

// One message window is open at a time: a question asked while one is still open (or still sliding
// out, as when a coin purchase completes at once and the good still costs more) waits for it to go.
void Connection::askWhenNoMessageIsOpen(std::function<void()> ask) {
    if (!WindowHelper::isWndShown<MessageWindow>()) {
        ask();
        return;
    }
    _waitingQuestions.push_back(std::move(ask));
    if (_waitingQuestions.size() > 1) return;
    _windowCloses = WindowHelper::dispetcher().add(WindowHelper::WINDOW_CLOSE, [](const std::string&) {
        while (!_waitingQuestions.empty() && !WindowHelper::isWndShown<MessageWindow>()) {
            auto next = std::move(_waitingQuestions.front());
            _waitingQuestions.erase(_waitingQuestions.begin());
            next();
        }
        if (_waitingQuestions.empty()) _windowCloses.reset();
    });
}

void Connection::buyProduct(const StoreBuys::CoinPack& pack, IPurchaseManager::OnBought onOk,
                            IPurchaseManager::OnFail onFail, IPurchaseManager::OnCancel onCancel) {
    IPurchaseManager* api = MobilePurchase::api();
    if (!api) {
        AppLog::tr("[Connection] buyProduct :: no purchase manager; pack", pack.id, "is not bought");
        return;
    }
    api->buy(pack, std::move(onOk), std::move(onFail), std::move(onCancel));
}

void Connection::updateUserLives() {
    User* p = thePlayer();
    if (!p) return;
    p->loadFromObject({{"lives", FakeServer::getUserDB().getLives().toObject()}});
}

void Connection::refreshDailyOffers() {
    const int64_t today = UserDB::today();
    if (_offersAskedOn == today) return;
    _offersAskedOn = today;
    AppLog::tr("[Connection] refreshDailyOffers :: a new day on the device; asking for its offers");
    // The rest of the answer (friends, episodes, the user's coins and level) is the sign-in's to
    // take, with its own checks; here only what the day changes is merged.
    callMethod(
        CMD_COMMON, {{"ids", appFriendIds()}},
        [](const json& answer) {
            const json* user = ConvertHelper::find(answer, "user");
            if (!user || !user->is_object()) return;
            json offers = json::object();
            for (const char* key : {"bonus_day", "bonus_moves", "bonus_booster"})
                if (const json* v = ConvertHelper::find(*user, key)) offers[key] = *v;
            if (User* p = thePlayer()) p->loadFromObject(offers);
        },
        {}, false);
}

void Connection::reset() {
    // Moved out first: dropping a request destroys its transport, which must not find itself queued.
    auto queue = std::move(_queue);
    auto waiting = std::move(_waiting);
    _queue.clear();
    _waiting.clear();
    queue.clear();
    waiting.clear();
    _refreshing = false;
    _pingTimer.cancel();
    _offersAskedOn = -1;
    _ping.reset();
    _loaderHolds.clear();
    _host.clear();
    _plainHttp = false;
    _token.clear();
    shellSlot().reset();
    _waitingQuestions.clear();
    _windowCloses.reset();
}

void Connection::callMethod(const std::string& cmd, json params, OnOk onOk, OnFail onFail, bool blockScreen,
                            bool addToken, bool logging) {
    if (params.is_null()) params = json::object();
    if (!params.is_object()) {
        AppLog::tr("[Connection] callMethod :: the parameters of", cmd,
                   "are not an object, sent without them");
        params = json::object();
    }
    if (addToken && !_token.empty()) params["token"] = _token;
    auto r = std::make_shared<Request>();
    r->cmd = cmd;
    r->params = std::move(params);
    r->blockScreen = blockScreen;
    r->logging = logging;
    r->onOk = std::move(onOk);
    r->onFail = std::move(onFail);
    if (FakeServer::isOnline() && !_host.empty()) {
        addLoaderObject(r);
    } else {
        answerLocally(r);
    }
}

void Connection::addLoaderObject(const RequestPtr& r) {
    // A request gets one answer: one that has it, or is already on its way, is not sent again.
    if (!r || r->ended || r->loader || std::find(_waiting.begin(), _waiting.end(), r) != _waiting.end()) {
        AppLog::tr("[Connection] addLoaderObject :: not sent again:", r ? r->cmd : std::string("none"));
        return;
    }
    AppLog::tr("[Connection] addLoaderObject =", r->cmd, " Params =", AppLog::redacted(r->params));
    holdLoader(r);
    // A request made during a refresh would carry the token that has just expired.
    if (_refreshing && r->cmd != CMD_REFRESH_TOKEN) {
        _waiting.push_back(r);
        return;
    }
    enqueue(r);
}

void Connection::enqueue(const RequestPtr& r) {
    r->sent = false;
    r->loader = std::make_unique<ConnectionLoader>(hostUrl() + r->cmd, r->params,
                                                   [weak = std::weak_ptr<Request>(r)](const json& answer) {
                                                       if (auto r = weak.lock()) getResponse(r, answer, true);
                                                   });
    _queue.push_back(r);
    sendHead();
}

void Connection::sendHead() {
    if (_queue.empty()) return;
    const RequestPtr& head = _queue.front();
    if (head->sent || !head->loader) return;
    head->sent = true;
    head->loader->load();
}

void Connection::leaveQueue(const RequestPtr& r) {
    const auto it = std::find(_queue.begin(), _queue.end(), r);
    if (it == _queue.end()) return;
    const bool wasHead = it == _queue.begin();
    _queue.erase(it);
    // This may be the transport whose callback is running; it touches nothing of itself afterwards.
    r->loader.reset();
    r->sent = false;
    if (wasHead) sendHead();
}

void Connection::answerLocally(const RequestPtr& r) {
    // A handler that throws on a malformed stored record must not leave the request unanswered.
    json local;
    bool answered = false;
    try {
        FakeServer::callMethod(r->cmd, r->params, [&](const json& a) {
            local = a;
            answered = true;
        });
    } catch (const std::exception& e) {
        AppLog::tr("[Connection] the local server failed on", r->cmd, ":", e.what());
    }
    getResponse(r, answered ? local : json::object(), false);
}

void Connection::getResponse(const RequestPtr& r, const json& answer, bool fromNetwork) {
    if (r->ended) return;
    if (r->logging) {
        AppLog::tr("[Connection] getResponse =", r->cmd, " Loader data =", AppLog::redacted(answer));
    } else {
        AppLog::tr("[Connection] getResponse =", r->cmd);
    }
    if (!hasKey(answer, "error")) {
        if (fromNetwork && isExpiredToken(answer)) {
            if (r->cmd == CMD_REFRESH_TOKEN) {
                leaveQueue(r);
                releaseLoader(r);
                end(r);
                refreshFailed();
            } else {
                startRefresh(r);
            }
            return;
        }
        if (r->cmd == CMD_REFRESH_TOKEN) {
            onRefreshAnswer(r, answer);
            return;
        }
        shell().closeConnectionLostWindow();
        leaveQueue(r);
        onAnswered(r, answer, fromNetwork);
        // Released before the callback, which may queue a request under the same key.
        releaseLoader(r);
        end(r);
        if (auto onOk = std::exchange(r->onOk, nullptr)) onOk(answer);
        return;
    }
    // The game server refusing a store purchase it was asked to verify must not turn into coins
    // credited by the device; only a server that cannot be reached leaves the credit to it.
    const bool refusedPurchase =
        fromNetwork && r->cmd == CMD_PAYMENT_MOBILE_VERIFY && r->loader && r->loader->answeredByServer();
    if (fromNetwork && !refusedPurchase) {
        goOffline();
        answerLocally(r);
        return;
    }
    leaveQueue(r);
    releaseLoader(r);
    end(r);
    if (auto onFail = std::exchange(r->onFail, nullptr)) onFail();
}

// The device keeps what the answer says: completed levels, a won level, the player's record.
void Connection::onAnswered(const RequestPtr& r, const json& answer, bool fromNetwork) {
    try {
        if (r->cmd == CMD_LEVELS && answer.is_array()) FakeServer::saveLevelsCompletedDB(answer);
        const json& p = r->params;
        if (r->cmd == CMD_LEVEL_SAVE && p.value("status", json()) == "win") {
            const auto prizes = p.find("chest_wins");
            const bool chest =
                prizes != p.end() && !prizes->is_null() && !(prizes->is_array() && prizes->empty());
            FakeServer::saveLevelCompletedDB({{"id", p.value("id", json())},
                                              {"score", p.value("score", json())},
                                              {"stars", p.value("stars", json())},
                                              {"chest", chest ? 1 : 0}});
        }
        // The start-up chain merges the user of "me/common" itself, after its own checks.
        if (hasKey(answer, "user") && r->cmd != CMD_COMMON) {
            const json& user = answer["user"];
            if (!user.is_object()) {
                AppLog::tr("[Connection] getResponse :: the user of", r->cmd, "is not an object, not merged");
            } else {
                if (User* player = shell().player()) player->loadFromObject(user);
                // The local server stored its record before answering; its lives pair, in whole
                // seconds, taken back would put the next life off a little on every answer.
                if (fromNetwork) FakeServer::saveUserDB(user);
            }
        }
    } catch (const std::exception& e) {
        AppLog::tr("[Connection] getResponse :: the answer to", r->cmd, "could not be kept:", e.what());
    }
}

void Connection::startRefresh(const RequestPtr& r) {
    // The expired request and everything behind it wait, in order, keeping their loader keys.
    auto it = std::find(_queue.begin(), _queue.end(), r);
    if (it == _queue.end()) it = _queue.begin();
    for (auto w = it; w != _queue.end(); ++w) {
        (*w)->loader.reset();
        (*w)->sent = false;
        _waiting.push_back(*w);
    }
    if (std::find(it, _queue.end(), r) == _queue.end()) _waiting.push_back(r);
    _queue.erase(it, _queue.end());
    _refreshing = true;
    auto refresh = std::make_shared<Request>();
    refresh->cmd = CMD_REFRESH_TOKEN;
    refresh->params = json::object();
    if (!_token.empty()) refresh->params["token"] = _token;
    addLoaderObject(refresh);
}

void Connection::onRefreshAnswer(const RequestPtr& refresh, const json& answer) {
    // Whatever the outcome, the refresh leaves the queue and gives its loader key back.
    leaveQueue(refresh);
    releaseLoader(refresh);
    end(refresh);
    const auto token = answer.is_object() ? answer.find("token") : answer.end();
    if (token == answer.end() || !token->is_string() || token->get<std::string>().empty()) {
        refreshFailed();
        return;
    }
    AppLog::tr("[Connection] getResponse NEW TOKEN:");
    setToken(token->get<std::string>());
    _refreshing = false;
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (const auto& w : waiting) {
        w->params["token"] = _token;
        enqueue(w);
    }
}

// No second refresh: the waiting requests are answered on the device, as on a transport failure.
void Connection::refreshFailed() {
    _refreshing = false;
    goOffline();
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (const auto& w : waiting) answerLocally(w);
}

void Connection::goOffline() {
    FakeServer::setOnline(false);
    if (_pingTimer.pending() || _host.empty()) return;
    _pingTimer = platform::Clocks::runtime().everyMs(PING_INTERVAL_MS, 0, &Connection::sendPing);
}

void Connection::sendPing() {
    if (_ping && _ping->loading()) return;
    // Outside the queue, with the empty object and no token.
    _ping =
        std::make_unique<ConnectionLoader>(hostUrl() + CMD_PING, json::object(), &Connection::onPingAnswer);
    _ping->load();
}

void Connection::onPingAnswer(const json& answer) {
    if (FakeServer::isOnline() || hasKey(answer, "error")) return;
    _pingTimer.cancel();
    _ping.reset();
    FakeServer::setOnline(true);
    AppLog::tr("[Connection] ping :: online again");
    shell().onlineAgain();
}

void Connection::holdLoader(const RequestPtr& r) {
    if (!r->blockScreen || r->holdsLoader) return;
    r->holdsLoader = true;
    if (_loaderHolds[r->cmd]++ == 0) shell().showLoader(r->cmd);
}

void Connection::releaseLoader(const RequestPtr& r) {
    if (!r->holdsLoader) return;
    r->holdsLoader = false;
    const auto it = _loaderHolds.find(r->cmd);
    if (it == _loaderHolds.end() || --it->second > 0) return;
    _loaderHolds.erase(it);
    shell().hideLoader(r->cmd);
}

void Connection::end(const RequestPtr& r) {
    r->ended = true;
    r->loader.reset();
}
