/*
 * Runs a small game server on a loopback port, with scripted faults placed in front of rules that
 * keep accounts in memory. A request passes through handle(), which logs it, applies the next
 * scripted step if there is one, and then asks answer() for the reply. Some steps reply by
 * themselves, and then the rules do not run and the account stays as it was. Requests arrive on
 * the server's threads while tests change the state from their own, so one mutex guards it and one
 * condition variable wakes waiting requests. The private helpers that touch this state expect the
 * caller to hold the mutex.
 */
#include "net/support/LoopbackGameServer.h"

#include <algorithm>

using nlohmann::json;

namespace {

// Ids and tokens may come as a string or an integer, so 577001 and "577001" give the same text.
// Other types, null and fractions included, give an empty string.
std::string textOf(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    return {};
}

// A missing key, a null, a string and a real 0 all give 0, so callers cannot tell them apart.
// Booleans count as 1 or 0, which lets a flag be sent in either form.
int intOf(const json& obj, const char* key) {
    if (!obj.is_object()) return 0;
    const auto it = obj.find(key);
    if (it == obj.end()) return 0;
    if (it->is_number()) return it->get<int>();
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    return 0;
}

}  // namespace

LoopbackGameServer::LoopbackGameServer(const Tls* tls) {
    if (tls) {
        _server = std::make_unique<httplib::SSLServer>(tls->certFile.c_str(), tls->keyFile.c_str());
    } else {
        _server = std::make_unique<httplib::Server>();
    }
    if (!_server->is_valid()) return;
    // The capture takes everything after "/api/", slashes included, so "/api/level/start" arrives
    // as "level/start".
    _server->Post(R"(/api/(.+))",
                  [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
    // These requests go straight to okRest, so they neither use up scripted steps nor appear in
    // seen().
    _server->Post(LoopbackOkRest::PATH,
                  [this](const httplib::Request& req, httplib::Response& res) { okRest.handle(req, res); });
    // One request per connection: a kept-alive connection would hold the server's stop for seconds.
    _server->set_keep_alive_max_count(1);
    _server->set_read_timeout(5, 0);
    _server->set_write_timeout(5, 0);
    // Binding here, before the thread starts, lets the system pick a free port and makes its
    // number known to the constructor.
    const int port = _server->bind_to_any_port("127.0.0.1");
    if (port <= 0) return;
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // Waits for the accept loop to come up, for about two seconds at least before giving up, so
    // that a test does not connect too early. If the loop is still not running, the port is
    // reported as 0.
    for (int i = 0; i < 2000 && !_server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    _port = _server->is_running() ? port : 0;
}

LoopbackGameServer::~LoopbackGameServer() {
    {
        std::lock_guard lock(_mutex);
        // Waiting handlers have to be woken before the stop and the join, or the join would last
        // until their time limit runs out.
        _stopping = true;
    }
    _wake.notify_all();
    if (_server) _server->stop();
    if (_thread.joinable()) _thread.join();
}

void LoopbackGameServer::waitMs(int ms) {
    std::unique_lock lock(_mutex);
    // A release() also wakes this wait, but the predicate looks only at _stopping, so the wait
    // goes on until its time is up or the server stops.
    _wake.wait_for(lock, std::chrono::milliseconds(std::clamp(ms, 0, hangLimitMs)),
                   [this] { return _stopping; });
}

// "after" is the release count seen when the request arrived. If it was 2 and a release has
// already made it 3, this returns at once instead of missing the wake-up.
void LoopbackGameServer::waitForRelease(unsigned after) {
    std::unique_lock lock(_mutex);
    _wake.wait_for(lock, std::chrono::milliseconds(hangLimitMs),
                   [this, after] { return _stopping || _releases != after; });
}

void LoopbackGameServer::release() {
    {
        std::lock_guard lock(_mutex);
        // Frees all requests held so far. One that arrives later reads the new count and waits for
        // the next release.
        ++_releases;
    }
    _wake.notify_all();
}

// The serial keeps tokens distinct even for one user: serial 7 for user 42 gives
// "srv-token-0007-42". Tokens issued earlier stay valid.
std::string LoopbackGameServer::issueToken(const std::string& userId) {
    char serial[16];
    std::snprintf(serial, sizeof serial, "%04d", ++_tokenSerial);
    std::string token = "srv-token-" + std::string(serial) + "-" + userId;
    _tokens[token] = userId;
    _lastToken = token;
    return token;
}

// Creates the account on first use, and only then sets external_id.
LoopbackGameServer::Account& LoopbackGameServer::accountOf(const std::string& userId) {
    auto [it, fresh] = _accounts.try_emplace(userId);
    if (fresh) it->second.record.external_id = userId;
    return it->second;
}

std::string LoopbackGameServer::signIn(const std::string& userId, const json& user) {
    std::lock_guard lock(_mutex);
    Account& a = accountOf(userId);
    a.record.loadFromObject(user);
    return issueToken(userId);
}

void LoopbackGameServer::setFriends(json friends) {
    std::lock_guard lock(_mutex);
    _friends = std::move(friends);
}

void LoopbackGameServer::setGiftsToMe(json gifts) {
    std::lock_guard lock(_mutex);
    _giftsToMe = std::move(gifts);
}

void LoopbackGameServer::expireTokens() {
    std::lock_guard lock(_mutex);
    // Moves the live tokens aside instead of dropping them: game commands then get code 1, while
    // auth/refresh still accepts the old token.
    _expired.merge(_tokens);
    _tokens.clear();
}

json LoopbackGameServer::account(const std::string& userId) const {
    std::lock_guard lock(_mutex);
    const auto it = _accounts.find(userId);
    // Looks up without creating, so asking about an unknown user gives null and leaves no account
    // behind.
    return it == _accounts.end() ? json() : it->second.record.toServerProtocol();
}

std::string LoopbackGameServer::lastIssuedToken() const {
    std::lock_guard lock(_mutex);
    return _lastToken;
}

void LoopbackGameServer::inject(const std::string& cmd, Step step, int times) {
    std::lock_guard lock(_mutex);
    for (int i = 0; i < times; ++i) _script[cmd].push_back(step);
}

void LoopbackGameServer::injectAny(Step step, int times) {
    std::lock_guard lock(_mutex);
    for (int i = 0; i < times; ++i) _anyScript.push_back(step);
}

// A command's own queue goes first and the common one serves only when that is empty. With one
// step in each, the first ping takes its own step and the second takes the common one. When both
// are empty, step is left untouched.
bool LoopbackGameServer::nextStep(const std::string& cmd, Step& step) {
    auto it = _script.find(cmd);
    std::deque<Step>* from = it != _script.end() && !it->second.empty() ? &it->second : &_anyScript;
    if (from->empty()) return false;
    step = from->front();
    from->pop_front();
    return true;
}

std::vector<LoopbackGameServer::Seen> LoopbackGameServer::seen() const {
    std::lock_guard lock(_mutex);
    return _seen;
}

std::vector<std::string> LoopbackGameServer::seenCommands() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    for (const auto& s : _seen) out.push_back(s.cmd);
    return out;
}

size_t LoopbackGameServer::seenCount(const std::string& cmd) const {
    std::lock_guard lock(_mutex);
    // An empty name counts the requests of all commands.
    if (cmd.empty()) return _seen.size();
    return static_cast<size_t>(
        std::count_if(_seen.begin(), _seen.end(), [&](const Seen& s) { return s.cmd == cmd; }));
}

void LoopbackGameServer::clearSeen() {
    std::lock_guard lock(_mutex);
    _seen.clear();
}

void LoopbackGameServer::handle(const httplib::Request& req, httplib::Response& res) {
    const std::string cmd = req.matches[1];
    // Parsing without exceptions turns a malformed body into null, so it is still logged and can
    // still meet a scripted fault.
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded()) body = nullptr;
    const std::string token = body.is_object() ? textOf(body.value("token", json())) : std::string();
    Step step{Fault::Delay, 0};
    bool scripted = false;
    unsigned releases = 0;  // counted with the request's arrival, so that no release slips in between
    {
        // Logging and taking the step under one lock keeps them in the same order: the first
        // request in _seen is the one that got the first step.
        std::lock_guard lock(_mutex);
        releases = _releases;
        _seen.push_back(
            {cmd, body, token, req.get_header_value("Content-Type"), std::chrono::steady_clock::now()});
        scripted = nextStep(cmd, step);
    }
    if (scripted) {
        // Hang, Delay and Hold break out and are answered by the rules afterwards; the other
        // faults return here. A held level/start therefore still costs a life, while one that
        // meets Html500 does not.
        switch (step.fault) {
            case Fault::Html500:
                res.status = 500;
                res.set_content(
                    "<!DOCTYPE html><html><body><h1>Internal Server Error</h1><p>request token: " + token +
                        "</p></body></html>",
                    "text/html");
                return;
            case Fault::Json500:
                res.status = 500;
                res.set_content(R"({"message":"internal failure"})", "application/json");
                return;
            case Fault::NotJson:
                res.set_content("this is not json", "text/plain");
                return;
            case Fault::Error:
                res.set_content(R"({"error":"refused by the server"})", "application/json");
                return;
            case Fault::Code1:
                res.set_content(R"({"code":1})", "application/json");
                return;
            case Fault::Close:
                // The status line and headers go out, then the connection closes before the body.
                res.set_content_provider(64, "application/json",
                                         [](size_t, size_t, httplib::DataSink&) { return false; });
                return;
            case Fault::Hang:
                // A step without a positive time hangs for the full limit.
                waitMs(step.ms > 0 ? step.ms : hangLimitMs);
                break;
            case Fault::Delay:
                waitMs(step.ms);
                break;
            case Fault::Hold:
                waitForRelease(releases);
                break;
            case Fault::Reply:
                res.set_content(step.body, "application/json");
                return;
            case Fault::Redirect:
                res.status = 302;
                res.set_header("Location", "/api/ping");
                return;
            case Fault::Oversized: {
                // Valid JSON, an array of one string that is four bytes longer than oversizeBytes,
                // so only its size can make a client refuse it.
                std::string big = "[\"";
                big.append(oversizeBytes, 'x');
                big += "\"]";
                res.set_content(big, "application/json");
                return;
            }
        }
    }
    json out;
    {
        // Locked anew after any wait, so a delayed request is judged by the state at this moment.
        // If its token expired meanwhile, it gets code 1.
        std::lock_guard lock(_mutex);
        // The rules read members with value(), which throws on anything but an object, hence the
        // empty object for other bodies.
        out = answer(cmd, body.is_object() ? body : json::object());
    }
    if (out.is_null()) {
        res.status = 404;
        res.set_content(R"({"error":"no such command"})", "application/json");
        return;
    }
    res.set_content(out.dump(), "application/json");
}

// The reference rules: just enough of a game server for the client to be checked against.
json LoopbackGameServer::answer(const std::string& cmd, const json& body) {
    if (cmd == "ping") return json::object();
    if (cmd == "auth/v2") {
        // An unknown id is not refused: its account is made on the spot.
        const std::string userId = textOf(body.value("user_id", json()));
        accountOf(userId).record.loadFromObject({{"name", body.value("name", json())}});
        return {{"token", issueToken(userId)}};
    }
    const std::string token = textOf(body.value("token", json()));
    // Swaps a live or an expired token for a new one. The old token is erased, so using it for a
    // second refresh gives code 1. The user id is copied first because erasing destroys the entry.
    if (cmd == "auth/refresh") {
        std::string userId;
        if (auto it = _tokens.find(token); it != _tokens.end()) {
            userId = it->second;
            _tokens.erase(it);
        } else if (auto ex = _expired.find(token); ex != _expired.end()) {
            userId = ex->second;
            _expired.erase(ex);
        } else {
            return {{"code", 1}};
        }
        return {{"token", issueToken(userId)}};
    }
    // Everything below needs a live token. The refusal goes out as an ordinary reply with code 1,
    // not as an HTTP error.
    const auto holder = _tokens.find(token);
    if (holder == _tokens.end()) return {{"code", 1}};
    Account& a = accountOf(holder->second);
    UserDB& u = a.record;
    // Adds the booster counts to a reply. They are read when this is called, so changes to the
    // record must come first.
    auto counts = [&u](json o) {
        o.update(u.boostersObject());
        return o;
    };

    if (cmd == "me/common")
        return {{"friends", _friends},
                {"episodes", json::array()},
                {"gifts_to_me", _giftsToMe},
                {"gifts_from_me", json::array()},
                {"helpers_unlock_episode", json::array()},
                {"user", u.toServerProtocol()}};
    if (cmd == "me/sync") {
        u.loadFromObject(body.value("user", json()));
        // The const operator[] must not be given a missing key, so contains() is asked first. An
        // array replaces the completed list as a whole; anything else leaves it alone.
        if (body.contains("levels_completed") && body["levels_completed"].is_array())
            a.completed = body["levels_completed"];
        return {{"user", u.toServerProtocol()}};
    }
    if (cmd == "level/list") {
        json list = json::array();
        // Just three levels are listed, and "complete" is present only on those the account has
        // finished.
        for (int id = 1; id <= 3; ++id) {
            json record = {{"id", id}, {"episode", 1}};
            for (const auto& c : a.completed)
                if (intOf(c, "id") == id) record["complete"] = c;
            list.push_back(record);
        }
        return list;
    }
    if (cmd == "level/start") {
        // The life is taken at the start and level/save adds one on a win, so a level that is lost
        // or abandoned costs one.
        u.subLives(1);
        return {{"user", {{"lives", u.getLives().toObject()}}}};
    }
    if (cmd == "level/save" || cmd == "challenge/save") {
        // Only a won level/save changes the account; a loss or a challenge/save just reports the
        // present numbers.
        if (cmd == "level/save" && body.value("status", json()) == "win") {
            const int id = intOf(body, "id");
            const auto entry = std::find_if(a.completed.begin(), a.completed.end(),
                                            [id](const json& c) { return intOf(c, "id") == id; });
            if (entry == a.completed.end()) {
                a.completed.push_back({{"id", id},
                                       {"score", intOf(body, "score")},
                                       {"stars", intOf(body, "stars")},
                                       {"chest", body.contains("chest_wins") ? 1 : 0}});
            } else if (intOf(body, "score") > intOf(*entry, "score") ||
                       intOf(body, "stars") > intOf(*entry, "stars")) {
                (*entry)["score"] = intOf(body, "score");
                (*entry)["stars"] = intOf(body, "stars");
            }
            // Progress moves only when the current level is won: at level 5, winning 5 gives 6,
            // while replaying 2 leaves it at 5.
            if (id == u.level) ++u.level;
            u.addLives(1);
        }
        return {
            {"user", counts({{"lives", u.getLives().toObject()}, {"level", u.level}, {"coins", u.coins}})}};
    }
    if (cmd == "me/save") {
        json changed = json::object();
        for (int id = 1; id <= 3; ++id) {
            const std::string key = "booster_" + std::to_string(id);
            // The number sent is only a flag: "booster_2" with any value but 0 takes one booster
            // of kind 2. The reply names just the counts that changed.
            if (intOf(body, key.c_str()) == 0) continue;
            u.addBoosters(id, -1);
            changed[key] = *u.booster(id);
        }
        // The reward for connecting a social network.
        if (intOf(body, "coins_20") != 0) {
            u.addCoins(20);
            changed["coins"] = u.coins;
        }
        return {{"user", changed}};
    }
    if (cmd == "me/bonus") {
        // Read once before the record changes, so the prizes and the update agree. A positive day
        // pays 1 + 3 = 4 coins, or 9 with the invite; otherwise nothing is paid or stamped.
        const int day = u.getBonusDay();
        const int random = day > 0 ? 1 : 0, dayPrize = day > 0 ? 3 : 0;
        const int invite = day > 0 && intOf(body, "invite") ? 5 : 0;
        if (day > 0) {
            u.addCoins(random + dayPrize + invite);
            u.bonus = UserDB::now();
            ++u.bonus_day;
        }
        return {{"random_bonus", random},
                {"day_bonus", dayPrize},
                {"invite_bonus", invite},
                {"bonus", u.bonus},
                {"user", {{"coins", u.coins}, {"bonus_day", 0}}}};
    }
    if (cmd == "me/bonus_moves") {
        if (u.isBonusMoves()) u.bonus_moves = UserDB::now();
        return {{"user", {{"bonus_moves", 0}}}};
    }
    if (cmd == "me/bonus_booster") {
        // The order matters: the time is stamped only after a booster was really added, so a
        // refused booster id does not use up the bonus.
        if (u.isBonusBooster() && u.addBoosters(intOf(body, "booster_id"), 1))
            u.bonus_booster = UserDB::now();
        return {{"user", counts({{"bonus_booster", 0}})}};
    }
    if (cmd == "payment/product") {
        // "coins" is the price only when product_coins is missing or 0. With 10 coins, a price of
        // 15 is refused and nothing is taken.
        const int price = intOf(body, "product_coins") ? intOf(body, "product_coins") : intOf(body, "coins");
        if (u.coins < price) return {{"error", "not enough coins"}};
        u.addCoins(-price);
        return {{"user", {{"coins", u.coins}}}};
    }
    if (cmd == "payment/mobile_product") {
        u.addCoins(intOf(body, "quantity"));
        return {{"user", {{"coins", u.coins}}}};
    }
    if (cmd == "challenge/list")
        return {{"challenges_to_me", json::array()},
                {"challenges_from_me", json::array()},
                {"can_try", 1},
                {"can_send", 1}};
    // Accepted without any effect on the account. They are listed because a command that falls
    // through to the null below is answered with 404.
    static const char* const WITHOUT_ANSWER[] = {"challenge/start",  "challenge/send", "challenge/take",
                                                 "challenge/delete", "gifts/send",     "gifts/take",
                                                 "me/earn"};
    for (const char* c : WITHOUT_ANSWER)
        if (cmd == c) return json::object();
    return nullptr;
}
