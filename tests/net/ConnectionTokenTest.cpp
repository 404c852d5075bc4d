/*
 * Checks what the client does when the server no longer accepts its token: it sends a single
 * "auth/refresh", holds the other requests back meanwhile, and then either resends them with the
 * new token or has the device answer them. The tests expire or replace the token before the first
 * call, and shape the refresh by injecting a fault. A failed refresh leaves the client offline
 * with the ping running, and the last test follows that state through to a new sign-in. Coin
 * counts start at 700 on the server and tell its answers from the device's.
 */
#include <gtest/gtest.h>

#include "net/ConnectionFixture.h"

using nlohmann::json;
using Fault = LoopbackGameServer::Fault;
using Strings = std::vector<std::string>;

namespace {
class ConnectionToken : public ConnectionFixture {};
}  // namespace

// One refresh; the expired request, the two behind it and one made during the refresh are all sent
// again in their order with the new token, which the server checks.
TEST_F(ConnectionToken, ExpiredTokenIsRefreshedOnceAndEveryWaitingRequestIsResent) {
    // Copied before anything is sent, because the refresh replaces the client's token.
    const std::string old = Connection::token();
    server.expireTokens();
    // The delay holds the refresh open so that a fourth request can be made in the middle of it.
    server.inject("auth/refresh", {Fault::Delay, 150});
    auto a = call("level/start");
    auto b = call("payment/mobile_product", {{"quantity", 1}});
    auto c = call("me/bonus_moves");
    ASSERT_TRUE(pumpUntil([&] { return server.seenCount("auth/refresh") == 1; }));
    EXPECT_TRUE(Connection::isRefreshing());
    auto d = call("me/save", {{"booster_3", 1}});
    EXPECT_EQ(d->calls(), 0);
    // The rejected request, the two behind it and the new one all wait; the refresh itself is not
    // counted among them.
    EXPECT_EQ(Connection::waitingSize(), 4u);
    EXPECT_EQ(shell->held, (std::set<std::string>{"auth/refresh", "level/start", "payment/mobile_product",
                                                  "me/bonus_moves", "me/save"}));
    ASSERT_TRUE(settle({a, b, c, d}));

    const std::string fresh = server.lastIssuedToken();
    EXPECT_NE(fresh, old);
    EXPECT_EQ(Connection::token(), fresh);
    const auto seen = server.seen();
    // One rejected request, one refresh and four resends make six. The second and third requests
    // were never tried with the old token.
    ASSERT_EQ(seen.size(), 6u);
    const Strings order = {"level/start",    "auth/refresh", "level/start", "payment/mobile_product",
                           "me/bonus_moves", "me/save"};
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].cmd, order[i]) << i;
        // The first two entries, the rejected request and the refresh, still carry the old token;
        // from index 2 on the new one is required.
        EXPECT_EQ(seen[i].token, i < 2 ? old : fresh) << seen[i].cmd;
    }
    for (const auto& o : {a, b, c, d}) EXPECT_EQ(o->ok, 1);
    EXPECT_EQ(b->answer["user"]["coins"], 701);
    EXPECT_FALSE(Connection::isRefreshing());
    EXPECT_TRUE(FakeServer::isOnline());
    EXPECT_TRUE(shell->held.empty());
    EXPECT_EQ(localAnswers(), 0u);
}

// Whatever "auth/refresh" ends in, it leaves the queue and gives its key back; without a token the
// waiting requests are answered on the device, once each, and the ping starts. Never a second refresh.
TEST_F(ConnectionToken, EveryOutcomeOfTheRefreshEndsItAndAnswersTheWaitingRequests) {
    struct Case {
        const char* name;
        // An empty value injects nothing, so the server gives its normal answer with a new token.
        std::optional<LoopbackGameServer::Step> refresh;
        // Decides which side must answer, and whether the client ends online or offline with the
        // ping running.
        bool renewed;
    };
    const std::vector<Case> cases = {
        {"new token", std::nullopt, true},
        {"no token", LoopbackGameServer::Step{Fault::Reply, 0, "{}"}, false},
        {"empty token", LoopbackGameServer::Step{Fault::Reply, 0, R"({"token":""})"}, false},
        {"code 1 again", LoopbackGameServer::Step{Fault::Code1}, false},
        {"error answer", LoopbackGameServer::Step{Fault::Error}, false},
        {"500 page", LoopbackGameServer::Step{Fault::Html500}, false},
        {"timeout", LoopbackGameServer::Step{Fault::Hang, 3000}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionLoader::Options options = quickOptions();
        // Only the hanging case gets the short timeout: 300 ms run out well before the 3000 ms
        // hang ends.
        if (c.refresh && c.refresh->fault == Fault::Hang) options.timeoutMs = 300;
        // Each case needs a fresh start, since a failed refresh leaves the client offline and the
        // next case would then never reach the server.
        restart(options);
        AppLog::clear();
        server.expireTokens();
        if (c.refresh) server.inject("auth/refresh", *c.refresh);
        auto a = call("level/start");
        auto b = call("payment/mobile_product", {{"quantity", 3}});
        ASSERT_TRUE(settle({a, b}));
        // Leaves time for a second callback or a second refresh to appear before the counts are
        // checked.
        pumpFor(20);

        EXPECT_EQ(a->calls(), 1);
        EXPECT_EQ(b->calls(), 1);
        EXPECT_EQ(b->ok, 1);
        EXPECT_EQ(server.seenCount("auth/refresh"), 1u);
        EXPECT_EQ(Connection::queueSize(), 0u);
        EXPECT_EQ(Connection::waitingSize(), 0u);
        EXPECT_FALSE(Connection::isRefreshing());
        EXPECT_TRUE(shell->held.empty());
        EXPECT_EQ(FakeServer::isOnline(), c.renewed);
        EXPECT_EQ(Connection::isPingRunning(), !c.renewed);
        if (c.renewed) {
            EXPECT_EQ(b->answer["user"]["coins"], 703);
            EXPECT_EQ(localAnswers(), 0u);
        } else {
            // Compared with the device record instead of a fixed sum, because here the purchase is
            // booked on the device and the server's account is not involved.
            EXPECT_EQ(b->answer["user"]["coins"], FakeServer::getUserDB().coins) << "the device answered";
            EXPECT_EQ(server.seenCount("payment/mobile_product"), 0u);
        }
    }
}

// A failed refresh leaves the client offline; a good ping brings it back and signs in again, and the
// next request reaches the server.
TEST_F(ConnectionToken, FailedRefreshGoesOfflineUntilAGoodPing) {
    // An unknown token, unlike an expired one, makes the refresh fail without an injected fault.
    Connection::setToken("a-token-the-server-never-issued");
    auto a = call("level/start");
    auto b = call("me/bonus_moves");
    auto c = call("payment/mobile_product", {{"quantity", 2}});
    ASSERT_TRUE(settle({a, b, c}));
    // The two requests behind the first are missing here: once the refresh failed they went
    // straight to the device.
    EXPECT_EQ(server.seenCommands(), (Strings{"level/start", "auth/refresh"}));
    EXPECT_EQ(localAnswers(), 3u);
    EXPECT_TRUE(shell->held.empty());
    EXPECT_TRUE(Connection::isPingRunning());

    auto offline = call("level/start");
    EXPECT_TRUE(offline->insideCall);

    // Must be set before the ping succeeds, because the return online is what calls it.
    shell->onTryAuth = [this] { Connection::setToken(server.signIn("u1")); };
    waitForPing();
    ASSERT_TRUE(pumpUntil([&] { return shell->signIns == 1; }));
    EXPECT_TRUE(FakeServer::isOnline());
    EXPECT_FALSE(Connection::isPingRunning());
    // The sign-in hook calls the server object directly and sends no request, so the ping is still
    // the last one seen.
    const auto ping = server.seen().back();
    EXPECT_EQ(ping.cmd, "ping");
    EXPECT_EQ(ping.body, json::object()) << "the ping carries no token";

    auto later = call("payment/mobile_product", {{"quantity", 4}});
    EXPECT_FALSE(later->insideCall);
    ASSERT_TRUE(settle({later}));
    // 700 + 4 = 704: the purchase of 2 answered on the device earlier is not part of the server's
    // account.
    EXPECT_EQ(later->answer["user"]["coins"], 704);
    EXPECT_EQ(server.seen().back().token, Connection::token());
}
