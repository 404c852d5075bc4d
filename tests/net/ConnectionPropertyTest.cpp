/*
 * Checks properties of whole client sessions against a loopback server instead of single answers.
 * The first test draws requests, faults and pauses from a seeded generator, for 24 rounds of eight
 * requests, each after a restart; the second plays one fixed session and then searches the log.
 * Both make their calls, then pump until the outcomes settle, because the queue, loader keys and
 * log say nothing final while a request is open.
 */
#include <gtest/gtest.h>

#include "net/ConnectionFixture.h"
#include "platform/core/Random.h"

using nlohmann::json;
using Fault = LoopbackGameServer::Fault;

namespace {

class ConnectionProperty : public ConnectionFixture {};

// Keeps the command beside its outcome so that a failed check can name the request it belongs to.
struct Made {
    std::string cmd;
    std::shared_ptr<Outcome> outcome;
};

}  // namespace

// Random scripts of faults, expired tokens, failing refreshes, requests made at any moment and pings
// in between: every request ends in exactly one callback, onFail only for the device's payment error,
// and the client is left idle with no loader key held.
TEST_F(ConnectionProperty, EveryRequestEndsInExactlyOneCallback) {
    // The fixed seed repeats the same draws on each run, so a failing round can be replayed; only
    // the timing still varies.
    platform::SeededRandom random(20240514);
    // Scales a fraction to an index from 0 to n - 1, as long as next01 stays below 1: 0.99 with n
    // = 30 gives 29.7, cut to 29.
    auto pick = [&](int n) { return static_cast<int>(random.next01() * n); };
    const std::vector<std::pair<std::string, json>> commands = {
        {"level/start", json::object()},
        {"me/bonus_moves", json::object()},
        {"payment/mobile_product", {{"quantity", 1}}},
        {"me/save", {{"booster_1", 1}}},
        {"level/save", {{"id", 4}, {"score", 10}, {"stars", 1}, {"status", "win"}}},
        {"payment/product", {{"id", 2}, {"coins", 25}}},
        {"level/list", json::object()},
    };
    // About a third of the requests meet a fault.
    std::vector<std::optional<LoopbackGameServer::Step>> faults(20);
    // Twenty empty entries and these ten make 30, hence the third. Delay at 40 ms stays under the
    // 200 ms timeout set below and only slows the answer, while Hang at 1000 ms outlasts it.
    faults.insert(faults.end(), {
                                    LoopbackGameServer::Step{Fault::NotJson},
                                    LoopbackGameServer::Step{Fault::Html500},
                                    LoopbackGameServer::Step{Fault::Json500},
                                    LoopbackGameServer::Step{Fault::Error},
                                    LoopbackGameServer::Step{Fault::Code1},
                                    LoopbackGameServer::Step{Fault::Close},
                                    LoopbackGameServer::Step{Fault::Delay, 40},
                                    LoopbackGameServer::Step{Fault::Oversized},
                                    LoopbackGameServer::Step{Fault::Redirect},
                                    LoopbackGameServer::Step{Fault::Hang, 1000},
                                });
    const std::vector<std::optional<LoopbackGameServer::Step>> refreshFaults = {
        std::nullopt,
        std::nullopt,
        LoopbackGameServer::Step{Fault::Code1},
        LoopbackGameServer::Step{Fault::Error},
        LoopbackGameServer::Step{Fault::Reply, 0, "{}"},
    };
    ConnectionLoader::Options options = quickOptions();
    options.timeoutMs = 200;
    options.maxBytes = 64 * 1024;
    // 80 KiB is above the 64 KiB limit just set, so an Oversized answer is more than the loader
    // accepts.
    server.oversizeBytes = 80 * 1024;

    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        restart(options);
        shell->onTryAuth = [this] { Connection::setToken(server.signIn("u1")); };
        if (pick(3) == 0) server.expireTokens();
        // Two of the five entries are empty, so on average three rounds in five arm a refresh
        // fault.
        if (const auto& f = refreshFaults[pick(refreshFaults.size())]) server.inject("auth/refresh", *f);
        std::vector<Made> made;
        for (int i = 0; i < 8; ++i) {
            const auto& [cmd, params] = commands[pick(commands.size())];
            if (const auto& f = faults[pick(faults.size())]) server.inject(cmd, *f);
            made.push_back({cmd, call(cmd, params, pick(4) != 0)});
            // One draw in four pumps for 0 to 39 ms, one waits for a ping and two do nothing, so
            // requests also pile up behind one another.
            switch (pick(4)) {
                case 0:
                    pumpFor(pick(40));
                    break;
                case 1:
                    waitForPing();
                    break;
                default:
                    break;
            }
        }
        std::vector<std::shared_ptr<Outcome>> outcomes;
        for (const auto& m : made) outcomes.push_back(m.outcome);
        ASSERT_TRUE(settle(outcomes, 10000));
        // The outcomes are already in; the extra time lets a wrong second callback show up in the
        // counts below.
        pumpFor(60);
        for (const auto& m : made) {
            EXPECT_EQ(m.outcome->calls(), 1) << m.cmd;
            // A good without enough coins, or a store purchase the game server refused.
            if (m.outcome->fail) {
                EXPECT_TRUE(m.cmd == "payment/product" || m.cmd == "payment/mobile_product") << m.cmd;
            }
        }
        EXPECT_EQ(Connection::queueSize(), 0u);
        EXPECT_EQ(Connection::waitingSize(), 0u);
        EXPECT_FALSE(Connection::isRefreshing());
        EXPECT_TRUE(shell->held.empty());
        // The ping must run exactly while the client is offline, whichever state the round ended
        // in.
        EXPECT_EQ(Connection::isPingRunning(), !FakeServer::isOnline());
    }
}

// After a session with refreshes, error pages that quote the token, failures and a return online,
// no token the server ever issued or saw is in the log, and no URL carries a query.
TEST_F(ConnectionProperty, LogOfASessionHoldsNoTokenAndNoQuery) {
    AppLog::clear();
    server.expireTokens();
    server.inject("me/bonus_moves", {Fault::Html500});
    server.inject("level/start", {Fault::NotJson});
    shell->onTryAuth = [this] { Connection::setToken(server.signIn("u1")); };
    auto a = call("payment/mobile_product", {{"quantity", 1}});
    auto b = call("me/bonus_moves");
    auto c = call("level/start");
    ASSERT_TRUE(settle({a, b, c}));
    auto offline = call("me/save", {{"booster_2", 1}});
    waitForPing();
    ASSERT_TRUE(pumpUntil([&] { return FakeServer::isOnline(); }));
    server.inject("level/save", {Fault::Json500});
    auto d = call("level/save", {{"id", 4}, {"status", "loose_exit"}});
    auto e = call("level/list", json::object(), false);
    ASSERT_TRUE(settle({d, e}));

    std::set<std::string> tokens{Connection::token(), server.lastIssuedToken()};
    // A ping carries no token, and a search for an empty string succeeds at position 0, so an
    // empty entry would fail the check on any log.
    for (const auto& s : server.seen())
        if (!s.token.empty()) tokens.insert(s.token);
    // The expired token, the refreshed one and the one from the sign-in after the ping make three;
    // with fewer, the session skipped a step.
    ASSERT_GE(tokens.size(), 3u);
    const std::string& log = AppLog::text();
    // These two finds prove that the error page and the refresh were logged at all; on an empty
    // log the searches for absent text would pass without testing anything.
    EXPECT_NE(log.find("<h1>Internal Server Error</h1>"), std::string::npos) << "the error page was logged";
    EXPECT_NE(log.find("[Connection] getResponse NEW TOKEN:"), std::string::npos);
    for (const auto& t : tokens) EXPECT_EQ(log.find(t), std::string::npos) << t;
    EXPECT_EQ(log.find('?'), std::string::npos);
    EXPECT_EQ(log.find("token="), std::string::npos);
}
