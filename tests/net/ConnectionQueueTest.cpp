/*
 * Pins down how requests pass through the client's queue: one at a time to the server in call
 * order, or answered on the device when the client is offline or has no host. Injected delays and
 * errors hold a request at a known point while the test looks at the queue size, the held loader
 * keys and what the server has seen. The server's account starts at 700 coins and a mobile
 * purchase adds its quantity, so a coin count shows which side answered and which purchases
 * reached it.
 */
#include <gtest/gtest.h>

#include "net/ConnectionFixture.h"
#include "net/ServerCommands.h"

using nlohmann::json;
using Fault = LoopbackGameServer::Fault;
using Strings = std::vector<std::string>;

namespace {
class ConnectionQueue : public ConnectionFixture {};
}  // namespace

TEST_F(ConnectionQueue, TheSecondRequestGoesOnlyAfterTheFirstAnswerIsHandled) {
    // The delay keeps the first request open long enough for a second one sent too early to be
    // counted.
    server.inject("level/start", {Fault::Delay, 100});
    size_t seenWhenFirstHandled = 0;
    Strings heldWhenFirstHandled;
    auto first = call("level/start", json::object(), true, [&](const json&) {
        // Both values are copied inside the callback because they change once the queue moves on:
        // a count of 1 here shows that the second request had not left yet.
        seenWhenFirstHandled = server.seenCount();
        heldWhenFirstHandled.assign(shell->held.begin(), shell->held.end());
    });
    auto second = call("payment/mobile_product", {{"quantity", 5}});
    EXPECT_EQ(Connection::queueSize(), 2u);
    // Keys are taken when the request is queued, not when it is sent, so the waiting purchase
    // already holds its own.
    EXPECT_EQ(shell->held, (std::set<std::string>{"level/start", "payment/mobile_product"}));
    ASSERT_TRUE(settle({first, second}));

    EXPECT_EQ(seenWhenFirstHandled, 1u);
    EXPECT_EQ(heldWhenFirstHandled, Strings{"payment/mobile_product"}) << "its key is released before onOk";
    EXPECT_EQ(server.seenCommands(), (Strings{"level/start", "payment/mobile_product"}));
    EXPECT_EQ(first->ok, 1);
    EXPECT_EQ(second->ok, 1);
    EXPECT_EQ(second->answer["user"]["coins"], 705) << "the server's account answered";
    EXPECT_TRUE(shell->held.empty());
    EXPECT_TRUE(FakeServer::isOnline());
    EXPECT_EQ(localAnswers(), 0u);
    for (const auto& s : server.seen()) EXPECT_EQ(s.token, Connection::token()) << s.cmd;
}

// Offline, a new request is answered on the device inside the call, while the request still on the
// network keeps its own answer from the server.
TEST_F(ConnectionQueue, OfflineAnswerComesInsideTheCallWhileANetworkRequestIsInFlight) {
    server.inject("level/start", {Fault::Error});
    // The 300 ms leave a window in which the client is already offline and this request is still
    // unanswered.
    server.inject("payment/mobile_product", {Fault::Delay, 300});
    auto failing = call("level/start");
    auto slow = call("payment/mobile_product", {{"quantity", 5}});
    // Both conditions are needed: the failure has switched the client offline, and the purchase
    // has already reached the server.
    ASSERT_TRUE(
        pumpUntil([&] { return failing->ok == 1 && server.seenCount("payment/mobile_product") == 1; }));
    EXPECT_FALSE(failing->insideCall);
    EXPECT_FALSE(FakeServer::isOnline());
    EXPECT_TRUE(Connection::isPingRunning());

    auto offline = call("me/bonus_moves");
    EXPECT_EQ(offline->ok, 1);
    EXPECT_TRUE(offline->insideCall);
    EXPECT_EQ(offline->answer, (json{{"user", {{"bonus_moves", 0}}}}));
    EXPECT_EQ(slow->calls(), 0);
    // Only the slow purchase is left, since a request answered on the device does not stay in the
    // queue.
    EXPECT_EQ(Connection::queueSize(), 1u);

    ASSERT_TRUE(settle({slow}));
    EXPECT_EQ(slow->ok, 1);
    EXPECT_EQ(slow->answer["user"]["coins"], 705);
    EXPECT_EQ(server.seenCount("me/bonus_moves"), 0u);
    EXPECT_TRUE(shell->held.empty());
}

TEST_F(ConnectionQueue, FailingHeadOfThreeIsAnsweredLocallyThenTheSecondIsSent) {
    server.inject("level/start", {Fault::Html500});
    size_t seenWhenHeadAnswered = 0;
    auto a = call("level/start", json::object(), true,
                  [&](const json&) { seenWhenHeadAnswered = server.seenCount(); });
    auto b = call("payment/mobile_product", {{"quantity", 1}});
    auto c = call("payment/mobile_product", {{"quantity", 2}});
    ASSERT_TRUE(settle({a, b, c}));

    EXPECT_EQ(seenWhenHeadAnswered, 1u);
    EXPECT_EQ(a->ok, 1);
    EXPECT_TRUE(a->answer["user"].contains("lives")) << "the device answered the head";
    // The two purchases add up on one account: 700 + 1 = 701, then 701 + 2 = 703. Going offline
    // after the head failed did not divert requests that were queued before.
    EXPECT_EQ(b->answer["user"]["coins"], 701);
    EXPECT_EQ(c->answer["user"]["coins"], 703) << "the queued requests still went to the server, in order";
    EXPECT_EQ(server.seenCommands(),
              (Strings{"level/start", "payment/mobile_product", "payment/mobile_product"}));
    EXPECT_EQ(localAnswers(), 1u);
    EXPECT_TRUE(Connection::isPingRunning());
}

// The touch-blocking loader stays up while any request of its key is on the network; requests
// without blockScreen and requests answered on the device never raise it.
TEST_F(ConnectionQueue, LoaderKeyIsHeldWhileAnyRequestOfItIsOnTheNetwork) {
    auto first = call("me/save", {{"booster_1", 1}});
    auto second = call("me/save", {{"booster_2", 1}});
    auto quiet = call("level/list", json::object(), false);
    // Two requests share the key but the loader is raised once, and the quiet one adds nothing.
    EXPECT_EQ(shell->shown, Strings{"me/save"});
    bool heldAfterFirst = false;
    ASSERT_TRUE(pumpUntil([&] {
        // Sampled while pumping, because the state between the two answers is gone once both have
        // arrived. The key must outlive the first answer, or touches would be let through with the
        // second request still open.
        if (first->ok && !second->ok) heldAfterFirst = shell->held.contains("me/save");
        return first->ok && second->ok;
    }));
    EXPECT_TRUE(heldAfterFirst);
    ASSERT_TRUE(settle({quiet}));
    EXPECT_TRUE(shell->held.empty());
    EXPECT_EQ(shell->shown, Strings{"me/save"});

    // Switched by hand, so the next call is answered inside itself and the list of shown loaders
    // must stay as it was.
    FakeServer::setOnline(false);
    auto offline = call("me/save", {{"booster_1", 1}});
    EXPECT_EQ(offline->ok, 1);
    EXPECT_EQ(shell->shown, Strings{"me/save"});
}

// Without a game host every command is answered on the device, and there is nothing to ping.
TEST_F(ConnectionQueue, WithoutAHostEveryCommandIsAnsweredOnTheDevice) {
    Connection::setHost("");
    auto a = call("level/start");
    EXPECT_EQ(a->ok, 1);
    EXPECT_TRUE(a->insideCall);
    EXPECT_FALSE(Connection::isPingRunning());
    // Gives a request sent by mistake time to reach the server before the count is read.
    pumpFor(50);
    EXPECT_EQ(server.seenCount(), 0u);
}

// The managers reach the server through ServerCommands; installed, that is this client.
TEST_F(ConnectionQueue, InstalledClientServesTheManagersCommands) {
    Connection::install();
    auto o = std::make_shared<Outcome>();
    // The lambda holds its own reference to the outcome, so the callback has a valid target
    // however late it runs.
    ServerCommands::call("payment/mobile_product", {{"quantity", 4}}, [o](const json& a) {
        ++o->ok;
        o->answer = a;
    });
    ASSERT_TRUE(settle({o}));
    EXPECT_EQ(o->answer["user"]["coins"], 704);
    // The installation is global and would otherwise outlast this test and serve the next ones.
    ServerCommands::install(nullptr);
}

// The connection-lost window's "try" queues a request object again; one that was answered, or is on
// its way, is not sent a second time.
TEST_F(ConnectionQueue, ARequestIsNeverQueuedTwice) {
    auto r = std::make_shared<Connection::Request>();
    r->cmd = "payment/mobile_product";
    // The request is built without the fixture's call helper, so the test puts the token into the
    // parameters itself.
    r->params = {{"quantity", 1}, {"token", Connection::token()}};
    int answers = 0;
    // A counter instead of a flag, so that a second answer to the same object would show.
    r->onOk = [&](const json&) { ++answers; };
    Connection::addLoaderObject(r);
    Connection::addLoaderObject(r);
    EXPECT_EQ(Connection::queueSize(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return answers == 1; }));
    // The object has left the queue by now, so it must be refused because it was answered, not
    // because it is still waiting.
    Connection::addLoaderObject(r);
    pumpFor(50);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(server.seenCount(), 1u);
    EXPECT_TRUE(shell->held.empty());
}
