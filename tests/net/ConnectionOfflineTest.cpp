/*
 * Checks when the client leaves the game server for the device and how it returns. The tests
 * inject faults, send commands with call() and let settle() pump until each has had a callback and
 * the queue is empty. Going offline starts a ping timer on the runtime clock, which waitForPing()
 * jumps by one interval; a good ping then brings the client online and is counted by the shell as
 * a sign-in. The online state is static, so restart() has to come before each case of a table.
 */
#include <gtest/gtest.h>

#include "net/ConnectionFixture.h"
#include "net/support/TestCertificates.h"
#include "support/TempDir.h"

using nlohmann::json;
using Fault = LoopbackGameServer::Fault;
using Strings = std::vector<std::string>;

namespace {
class ConnectionOffline : public ConnectionFixture {};
}  // namespace

// Two failures start one ping timer; a failed ping changes nothing; the first good one brings the
// client online and starts the sign-in once, and no ping follows.
TEST_F(ConnectionOffline, OnePingTimerAndOneSignInPerReturn) {
    // For this command an error answer counts as a failure and the device steps in; the same fault
    // on payment/mobile_product, in the test below, is a refusal that leaves the client online.
    server.inject("level/start", {Fault::Error});
    server.inject("me/bonus_moves", {Fault::NotJson});
    auto a = call("level/start");
    auto b = call("me/bonus_moves");
    ASSERT_TRUE(settle({a, b}));
    EXPECT_EQ(localAnswers(), 2u);
    EXPECT_TRUE(Connection::isPingRunning());

    server.inject("ping", {Fault::Html500});
    waitForPing();
    ASSERT_TRUE(pumpUntil([&] { return server.seenCount("ping") == 1; }));
    // Lets the failed ping's answer come back; without this the checks below could pass merely
    // because it had not been handled yet.
    pumpFor(50);
    EXPECT_FALSE(FakeServer::isOnline());
    EXPECT_EQ(shell->signIns, 0);

    waitForPing();
    ASSERT_TRUE(pumpUntil([&] { return shell->signIns == 1; }));
    EXPECT_EQ(server.seenCount("ping"), 2u) << "one ping per tick, from one timer";
    EXPECT_TRUE(FakeServer::isOnline());

    waitForPing();
    waitForPing();
    pumpFor(50);
    EXPECT_EQ(server.seenCount("ping"), 2u);
    EXPECT_EQ(shell->signIns, 1);
}

// What each failure of the exchange does to a request: any of them is answered by the device through
// onOk, once, and turns the client offline; a good answer keeps it online.
TEST_F(ConnectionOffline, TransportOutcomesOfARequest) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool online;
        bool refused = false;  // the game server's own refusal of a purchase: no credit on the device
    };
    int closedPort = 0;
    {
        LoopbackGameServer gone;
        closedPort = gone.port();
    }
    TempDir dir;
    const auto certs = TestCertificates::make(dir.path());
    ASSERT_TRUE(certs.ok);
    const LoopbackGameServer::Tls tls{certs.certFile, certs.keyFile};
    LoopbackGameServer https(&tls);
    ASSERT_TRUE(https.running());
    ConnectionLoader::Options options = quickOptions();
    options.maxBytes = 64 * 1024;
    // Runs after the loop's own restart() and repeats it with its own options. Host and token are
    // set last, because restart() points both at the plain server. trusted is captured by value,
    // as the parameter is gone by the time the closure runs.
    auto overTls = [&](bool trusted) {
        return [&, trusted] {
            ConnectionLoader::Options o = options;
            if (trusted) o.caFile = certs.caFile;
            restart(o);
            Connection::setHost(https.host());
            Connection::setToken(https.signIn("u1", {{"coins", 700}}));
        };
    };
    auto fault = [&](Fault f) { return [&, f] { server.inject("payment/mobile_product", {f, 3000}); }; };
    const std::vector<Case> cases = {
        {"json", [] {}, true},
        {"not json", fault(Fault::NotJson), false},
        {"500 html", fault(Fault::Html500), false},
        {"500 json", fault(Fault::Json500), false},
        {"200 error", fault(Fault::Error), true, true},
        {"closed", fault(Fault::Close), false},
        {"timeout",
         [&] {
             ConnectionLoader::Options quick = options;
             quick.timeoutMs = 300;
             ConnectionLoader::setOptions(quick);
             server.inject("payment/mobile_product", {Fault::Hang, 3000});
         },
         false},
        {"oversized", fault(Fault::Oversized), false},
        {"redirect", fault(Fault::Redirect), false},
        {"refused", [&] { Connection::setHost("127.0.0.1:" + std::to_string(closedPort), true); }, false},
        {"plain http off this machine", [&] { Connection::setHost("game.example.invalid", true); }, false},
        {"trusted tls", overTls(true), true},
        {"untrusted tls", overTls(false), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the client back online and also undoes what the last case set, such as the 300 ms
        // limit or another host.
        restart(options);
        c.arrange();
        // Read after arrange(), which may restart the client, and before the purchase changes the
        // record.
        const int deviceCoins = FakeServer::getUserDB().coins;
        auto o = call("payment/mobile_product", {{"quantity", 3}});
        // Holds even for the host refused before any traffic: a client that starts online answers
        // later, from the pump.
        EXPECT_FALSE(o->insideCall);
        ASSERT_TRUE(settle({o}));
        pumpFor(20);
        if (c.refused) {
            EXPECT_EQ(o->fail, 1);
            EXPECT_EQ(o->calls(), 1);
            EXPECT_TRUE(FakeServer::isOnline());
            EXPECT_EQ(FakeServer::getUserDB().coins, deviceCoins);
            EXPECT_TRUE(shell->held.empty());
            continue;
        }
        EXPECT_EQ(o->ok, 1);
        EXPECT_EQ(o->fail, 0);
        EXPECT_EQ(FakeServer::isOnline(), c.online);
        EXPECT_EQ(Connection::isPingRunning(), !c.online);
        // Online the answer carries the server's sum, 700 + 3 = 703; offline it is the device's
        // own coins plus 3.
        EXPECT_EQ(o->answer["user"]["coins"], c.online ? 703 : deviceCoins + 3) << o->answer;
        EXPECT_TRUE(shell->held.empty());
    }
    // The clock is not jumped in this test, so the ping timers of the offline cases are not
    // brought to a tick.
    EXPECT_EQ(server.seenCount("ping"), 0u) << "a redirect was followed";
}
