/*
 * Drives ConnectionLoader through single exchanges with a loopback server and checks the JSON its
 * callback gets, whatever became of the transfer. Faults are queued on the server for a command
 * before the load that is to meet them; exchange() then loads, pumps until the loader is idle and
 * returns the collected answers for the test to compare. The loader's options are shared by all
 * loaders, so they are set before a loader is built and put back in TearDown. A second fixture
 * does the same over https, with certificates made during the test.
 */
#include "net/ConnectionLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "AppLog.h"
#include "net/support/LoopbackGameServer.h"
#include "net/support/NetPump.h"
#include "net/support/TestCertificates.h"
#include "platform/net/HttpClient.h"
#include "support/TempDir.h"

using nlohmann::json;
using Fault = LoopbackGameServer::Fault;

namespace {

class ConnectionLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Clocks::reset();
        AppLog::clear();
        ConnectionLoader::resetOptions();
        // A fatal failure here ends SetUp before signIn(); gtest then skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(server.running());
        token = server.signIn("u1");
    }
    // The server is a member and goes only with the fixture, so it is still up while the HTTP
    // client is reset here.
    void TearDown() override {
        platform::HttpClient::reset();
        ConnectionLoader::resetOptions();
        platform::Clocks::reset();
    }

    // Loads once and gives every answer the callback got (a second would be a fault).
    std::vector<json> exchange(const std::string& url, const json& params) {
        // Declared before the loader because the callback writes to it by reference and must not
        // outlive it.
        std::vector<json> answers;
        ConnectionLoader loader(url, params, [&](const json& a) { answers.push_back(a); });
        loader.load();
        // Waits for the end of loading, not for an answer: a load that ends without calling back
        // gives an empty vector, which the callers' check for a size of 1 reports.
        EXPECT_TRUE(pumpUntil([&] { return !loader.loading(); }, 8000)) << url;
        // Pumps on after the end, so that a late second callback still lands in answers and makes
        // the size 2.
        pumpFor(30);
        if (!answers.empty()) {
            EXPECT_EQ(loader.loaderData(), answers.front());
        }
        return answers;
    }

    LoopbackGameServer server;
    std::string token;
};

std::string urlOf(const LoopbackGameServer& s, const std::string& cmd, const char* scheme = "http://") {
    return scheme + s.host() + "/api/" + cmd;
}

}  // namespace

TEST_F(ConnectionLoaderTest, PostsTheParametersAsJson) {
    const json params = {{"token", token}, {"id", 7}, {"status", "win"}};
    const auto answers = exchange(urlOf(server, "level/save"), params);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].contains("user")) << answers[0];
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].cmd, "level/save");
    // JSON objects compare by content, so the order of the keys in the sent text does not matter.
    EXPECT_EQ(seen[0].body, params);
    EXPECT_EQ(seen[0].contentType, "application/json");
}

// Every outcome of one exchange, each answered exactly once in the shape the client acts on.
TEST_F(ConnectionLoaderTest, TransportOutcomes) {
    // Without a step nothing is injected and the server gives its ordinary answer.
    struct Case {
        const char* name;
        std::optional<LoopbackGameServer::Step> step;
        std::function<void(const json&)> check;
    };
    // Makes a check for outcomes whose error is a text. The ASSERTs leave the lambda early, so
    // get() is not reached on another type. An empty part is found at position 0 of any string, so
    // "closed" and "timeout" ask only that error is a string, not for a certain wording.
    auto errorText = [](const char* part) {
        return [part](const json& a) {
            ASSERT_TRUE(a.contains("error")) << a;
            ASSERT_TRUE(a["error"].is_string()) << a;
            EXPECT_NE(a["error"].get<std::string>().find(part), std::string::npos) << a;
        };
    };
    // 60000 bytes in all, under the limit of 64 * 1024 = 65536 set below, so it is the depth and
    // not the size that this case meets.
    const std::string deep = std::string(30000, '[') + std::string(30000, ']');
    const std::vector<Case> cases = {
        {"json", std::nullopt, [](const json& a) { EXPECT_TRUE(a.is_array() && a.size() == 3) << a; }},
        {"not json", LoopbackGameServer::Step{Fault::NotJson},
         [](const json& a) {
             EXPECT_EQ(a, (json{{"error", "this is not json"}}));
         }},
        {"500 html", LoopbackGameServer::Step{Fault::Html500}, errorText("<h1>Internal Server Error</h1>")},
        {"500 json", LoopbackGameServer::Step{Fault::Json500},
         [](const json& a) {
             // Here error is an object, not a text as in the other failures, so code reading it
             // must look at its type first.
             EXPECT_EQ(a, (json{{"error", {{"message", "internal failure"}}}}));
         }},
        {"200 error", LoopbackGameServer::Step{Fault::Error},
         [](const json& a) {
             EXPECT_EQ(a, (json{{"error", "refused by the server"}}));
         }},
        {"code 1", LoopbackGameServer::Step{Fault::Code1},
         [](const json& a) {
             EXPECT_EQ(a, (json{{"code", 1}}));
         }},
        {"closed", LoopbackGameServer::Step{Fault::Close}, errorText("")},
        {"timeout", LoopbackGameServer::Step{Fault::Hang, 3000}, errorText("")},
        {"oversized", LoopbackGameServer::Step{Fault::Oversized}, errorText("larger than")},
        // Valid JSON, but nested too deep to copy or log safely: a broken answer.
        {"nested too deep", LoopbackGameServer::Step{Fault::Reply, 0, deep},
         [&](const json& a) {
             // The body comes back unparsed as one flat string, so nothing nested reaches the
             // caller.
             EXPECT_EQ(a, (json{{"error", deep}}));
         }},
        // The token is in the body: a redirect is never followed, even to a good answer.
        {"redirect", LoopbackGameServer::Step{Fault::Redirect}, errorText("302")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.step) server.inject("level/list", *c.step);
        // Only the hang meets a short limit: a good exchange never risks one on a busy machine.
        ConnectionLoader::Options options;
        options.maxBytes = 64 * 1024;
        // The server hangs for 3000 ms, ten times this limit, so the client gives up first. The
        // options are built anew for each case, so the short limit does not carry over to the
        // next.
        if (c.step && c.step->fault == Fault::Hang) options.timeoutMs = 300;
        ConnectionLoader::setOptions(options);
        const auto answers = exchange(urlOf(server, "level/list"), {{"token", token}});
        ASSERT_EQ(answers.size(), 1u);
        c.check(answers[0]);
    }
    // No case asks for ping itself, so a ping seen here can only come from following the redirect.
    EXPECT_EQ(server.seenCount("ping"), 0u) << "the redirect was followed";
}

TEST_F(ConnectionLoaderTest, RefusedConnectionAndPlainHttpOffThisMachine) {
    int closedPort = 0;
    {
        // The inner block ends this server, which leaves a port number that nothing listens on
        // when the load below uses it.
        LoopbackGameServer gone;
        closedPort = gone.port();
    }
    const auto refused =
        exchange("http://127.0.0.1:" + std::to_string(closedPort) + "/api/ping", json::object());
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0].contains("error") && refused[0]["error"].is_string()) << refused[0];

    // Refused before any traffic: no name is looked up, nothing leaves the machine.
    const auto remote = exchange("http://game.example.invalid/api/ping", json::object());
    ASSERT_EQ(remote.size(), 1u);
    EXPECT_NE(remote[0].value("error", "").find("plain http"), std::string::npos) << remote[0];
}

TEST(ConnectionLoaderUrls, LoopbackHostsAndLoggedForm) {
    const std::vector<std::pair<const char*, bool>> hosts = {
        {"http://127.0.0.1:8080/api/ping", true},
        {"http://127.3.2.1/api", true},
        {"http://localhost/api", true},
        {"http://LOCALHOST:1/api", true},
        {"http://[::1]:9/api", true},
        {"http://user@127.0.0.1/api", true},
        {"http://127.0.0.1.example.com/api", false},
        {"http://128.0.0.1/api", false},
        {"http://localhost.example.com/", false},
        {"http://evil.com@x/?h=127.0.0.1", false},
        {"http://127.0.0.256/", false},
        {"http://10.0.0.1/", false},
        {"http://127.1/", false},
        {"http://localhost\\@evil.example/", false},
        {"http://127.0.0.1\\@evil.example/api", false},
        {"http://localhost\\/api", false},
        {"garbage", false},
    };
    for (const auto& [url, loopback] : hosts)
        EXPECT_EQ(ConnectionLoader::isLoopbackUrl(url), loopback) << url;
    EXPECT_EQ(ConnectionLoader::withoutQuery("https://h/api/x?token=abc&b=2#frag"), "https://h/api/x");
    // The cut is at whichever of ? and # comes first; here the ? is already part of the fragment.
    EXPECT_EQ(ConnectionLoader::withoutQuery("https://h/api/x#f?token=abc"), "https://h/api/x");
}

TEST_F(ConnectionLoaderTest, LogShowsTheUrlWithoutItsQuery) {
    exchange(urlOf(server, "ping") + "?token=" + token + "&sig=abcdef", json::object());
    // The space and line break after the URL belong to the searched text, so a match shows that
    // nothing followed the command.
    EXPECT_NE(AppLog::text().find("[ConnectionLoader] start loading URL= " + urlOf(server, "ping") + " \n"),
              std::string::npos)
        << AppLog::text();
    EXPECT_EQ(AppLog::text().find(token), std::string::npos);
    EXPECT_EQ(AppLog::text().find('?'), std::string::npos);
}

TEST_F(ConnectionLoaderTest, DetachedOrDestroyedLoaderNeverCallsBack) {
    // Both pings are held back for 150 ms, which leaves time to drop the loaders before their
    // answers arrive.
    server.inject("ping", {Fault::Delay, 150}, 2);
    int answers = 0;
    ConnectionLoader detached(urlOf(server, "ping"), json::object(), [&](const json&) { ++answers; });
    detached.load();
    auto destroyed = std::make_unique<ConnectionLoader>(urlOf(server, "ping"), json::object(),
                                                        [&](const json&) { ++answers; });
    destroyed->load();
    // Both requests must have reached the server first; loaders dropped before that would show
    // nothing about answers on their way.
    ASSERT_TRUE(pumpUntil([&] { return server.seenCount("ping") == 2; }));
    detached.clearLoaderInformation();
    destroyed.reset();
    // Twice the delay of 150 ms, so both answers would have come by the end of it.
    pumpFor(300);
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(detached.loading());
}

// A callback may drop its own loader (the client drops a request's transport when it answers it).
TEST_F(ConnectionLoaderTest, CallbackMayDestroyItsLoader) {
    std::unique_ptr<ConnectionLoader> loader;
    json got;
    // got and the answer are still used after the reset, so the running callback and the JSON it
    // was given must both outlive the loader.
    loader = std::make_unique<ConnectionLoader>(urlOf(server, "ping"), json::object(), [&](const json& a) {
        loader.reset();
        got = a;
    });
    loader->load();
    EXPECT_TRUE(pumpUntil([&] { return loader == nullptr; }));
    EXPECT_EQ(got, json::object());
}

class ConnectionLoaderTlsTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::Clocks::reset(); }
    void TearDown() override {
        platform::HttpClient::reset();
        ConnectionLoader::resetOptions();
        platform::Clocks::reset();
    }
    // Sends one ping with fresh options, so the authority of an earlier call does not linger, and
    // returns its only answer: an empty object when the server was accepted, one with error
    // otherwise.
    json pingOver(const LoopbackGameServer& s, const std::string& caFile) {
        ConnectionLoader::Options options;
        options.caFile = caFile;
        ConnectionLoader::setOptions(options);
        json got;
        int answers = 0;
        ConnectionLoader loader(urlOf(s, "ping", "https://"), json::object(), [&](const json& a) {
            got = a;
            ++answers;
        });
        loader.load();
        EXPECT_TRUE(pumpUntil([&] { return !loader.loading(); }));
        EXPECT_EQ(answers, 1);
        return got;
    }
    TempDir dir;
};

// Peer and host checks are always on: only a certificate of the given authority, naming the host
// connected to, is taken.
TEST_F(ConnectionLoaderTlsTest, TrustsOnlyTheGivenAuthorityForTheRightHost) {
    const auto certs = TestCertificates::make(dir.path());
    ASSERT_TRUE(certs.ok);
    // Declared ahead of the server that is given its address, so that it outlives the server.
    const LoopbackGameServer::Tls tls{certs.certFile, certs.keyFile};
    LoopbackGameServer https(&tls);
    ASSERT_TRUE(https.running());

    EXPECT_EQ(pingOver(https, certs.caFile), json::object());
    const json untrusted = pingOver(https, "");
    EXPECT_TRUE(untrusted.contains("error")) << untrusted;

    TempDir other;
    const auto otherAuthority = TestCertificates::make(other.path());
    const json wrongAuthority = pingOver(https, otherAuthority.caFile);
    EXPECT_TRUE(wrongAuthority.contains("error")) << wrongAuthority;

    TempDir named;
    // The client is given the matching authority this time, which leaves the name in the
    // certificate as the only ground for refusal.
    const auto forOtherHost = TestCertificates::make(named.path(), "DNS:game.example.com");
    const LoopbackGameServer::Tls misnamed{forOtherHost.certFile, forOtherHost.keyFile};
    LoopbackGameServer wrongHost(&misnamed);
    const json mismatch = pingOver(wrongHost, forOtherHost.caFile);
    EXPECT_TRUE(mismatch.contains("error")) << mismatch;
    // The three refused exchanges fail in the handshake, before a request is sent, so only the
    // first one counts.
    EXPECT_EQ(https.seenCount() + wrongHost.seenCount(), 1u) << "only the trusted exchange reached a handler";
}
