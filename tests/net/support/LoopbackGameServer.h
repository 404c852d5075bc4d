#pragma once
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "fakeServerPkg/ModelsDB/UserDB.h"
#include "net/support/LoopbackOkRest.h"

// A game server of our own for the tests, on 127.0.0.1 at a port the system picks, over http or
// (given a certificate) https. It keeps accounts with the tokens it issued, answers {"code": 1} to a
// token it does not know or has expired, issues a new token on "auth/refresh", answers every game
// command by the reference rules (an account is a device record, UserDB, with its rules for lives,
// coins, boosters and the daily chest), and plays scripted faults per command. Its handlers run on the
// server's threads; everything they touch is behind one mutex. Every wait of a handler is bounded
// and ends early when the server stops.
class LoopbackGameServer {
  public:
    enum class Fault {
        Html500,    // status 500 with an HTML error page that quotes the request's token
        Json500,    // status 500 with a JSON body
        NotJson,    // status 200 with a body that is not JSON
        Error,      // status 200 with {"error": ...}
        Code1,      // status 200 with {"code": 1}
        Delay,      // the normal answer, ms later
        Close,      // the connection is closed before the body
        Hang,       // no answer for ms (or until the server stops)
        Oversized,  // status 200 with a valid JSON body of oversizeBytes
        Redirect,   // status 302 to "ping" of this server, which would answer {}
        Reply,      // status 200 with the step's body
        Hold,       // the normal answer once release() is called (at most hangLimitMs later)
    };
    struct Step {
        Step(Fault f, int delayMs = 0, std::string replyBody = {})
            : fault(f), ms(delayMs), body(std::move(replyBody)) {}
        Fault fault;
        int ms;
        std::string body;
    };
    // One request as the server took it, in the order of arrival.
    struct Seen {
        std::string cmd;
        nlohmann::json body;  // null when the body was not JSON
        std::string token;    // the body's token, empty when none
        std::string contentType;
        std::chrono::steady_clock::time_point at;
    };
    struct Tls {
        std::string certFile, keyFile;
    };

    explicit LoopbackGameServer(const Tls* tls = nullptr);
    ~LoopbackGameServer();
    LoopbackGameServer(const LoopbackGameServer&) = delete;
    LoopbackGameServer& operator=(const LoopbackGameServer&) = delete;

    bool running() const { return _port > 0; }
    int port() const { return _port; }
    std::string host() const { return "127.0.0.1:" + std::to_string(_port); }

    // An account (made when new) with a fresh token, which is returned; `user` is merged into the
    // account's record as the device merges a server's user.
    std::string signIn(const std::string& userId, const nlohmann::json& user = nlohmann::json::object());
    // The friends every account's "me/common" lists from now on (entries {id, internal_id, ...}).
    void setFriends(nlohmann::json friends);
    // What every account's "me/common" lists as sent to the player (entries {user_id, type}).
    void setGiftsToMe(nlohmann::json gifts);
    // Every token issued so far answers {"code": 1} from now on; "auth/refresh" still takes them.
    void expireTokens();
    // The account's record in the form the server answers with.
    nlohmann::json account(const std::string& userId) const;
    std::string lastIssuedToken() const;

    // The next `times` requests of the command play the step.
    void inject(const std::string& cmd, Step step, int times = 1);
    // The first request of any command from now on plays it (after the per-command ones run out).
    void injectAny(Step step, int times = 1);
    // Lets every held answer go: a test decides when the client hears, whatever real time its frames take.
    void release();

    std::vector<Seen> seen() const;
    std::vector<std::string> seenCommands() const;
    size_t seenCount(const std::string& cmd = {}) const;
    void clearSeen();

    // The OK network's REST address on the same server.
    LoopbackOkRest okRest;
    std::string okRestAddress() const { return "http://" + host() + LoopbackOkRest::PATH; }

    size_t oversizeBytes = 512 * 1024;
    int hangLimitMs = 5000;  // no hang lasts longer

  private:
    struct Account {
        UserDB record;
        nlohmann::json completed = nlohmann::json::array();
    };
    void handle(const httplib::Request& req, httplib::Response& res);
    nlohmann::json answer(const std::string& cmd, const nlohmann::json& body);
    std::string issueToken(const std::string& userId);
    Account& accountOf(const std::string& userId);
    bool nextStep(const std::string& cmd, Step& step);
    void waitMs(int ms);
    // Waits for a release() after the given count of them, for hangLimitMs at most.
    void waitForRelease(unsigned after);

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    unsigned _releases = 0;
    std::map<std::string, Account> _accounts;
    nlohmann::json _friends = nlohmann::json::array();
    nlohmann::json _giftsToMe = nlohmann::json::array();
    std::map<std::string, std::string> _tokens;  // token -> account, valid ones
    std::map<std::string, std::string> _expired;
    std::string _lastToken;
    int _tokenSerial = 0;
    std::map<std::string, std::deque<Step>> _script;
    std::deque<Step> _anyScript;
    std::vector<Seen> _seen;
};
