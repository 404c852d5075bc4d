/*
 * Sends real requests to a small HTTP server on the loopback address and checks how each one ends.
 * The server listens on its own thread, while the test's thread advances the runtime clock, which
 * is what moves the client's transfers on. Results come through callbacks during those turns, so a
 * test starts its requests first, then calls runUntil and only then looks at what was collected.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

using platform::HttpClient;
using platform::HttpResult;

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Clocks::reset();
        server.Get("/ok", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("hello", "text/plain");
        });
        server.Get("/fail", [](const httplib::Request&, httplib::Response& r) { r.status = 500; });
        server.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            r.set_content("late", "text/plain");
        });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& r) {
            r.status = 302;
            r.set_header("Location", "file:///etc/passwd");
        });
        // Binding comes before the thread starts, so port is known to url() and no fixed number
        // can clash; listen_after_bind then blocks its thread until stop.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // The client goes first, while the server still runs. stop must come before join, as it is
        // what lets the listening thread return.
        HttpClient::reset();
        server.stop();
        thread.join();
        platform::Clocks::reset();
    }
    std::string url(const std::string& p) const { return "http://127.0.0.1:" + std::to_string(port) + p; }
    // Drives the transfers through the runtime clock, as the frame loop does.
    void runUntil(const std::function<bool()>& done, int turns = 3000) {
        // The limit on turns makes a request that never ends fail the test instead of hanging it.
        // Each turn moves the clock by 16 ms but sleeps for only about 1 ms.
        for (int i = 0; i < turns && !done(); ++i) {
            platform::Clocks::runtime().advanceMs(16);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

TEST_F(HttpClientTest, EveryRequestEndsOnceWithItsOutcome) {
    struct Case {
        std::string url;
        platform::HttpGetOptions options;
        bool ok;
        // The body must match exactly, while error is only a part to be found in the message; an
        // empty part matches any message.
        std::string body, error;
        bool security;
    };
    platform::HttpGetOptions tiny;
    // "hello" has five bytes, so this limit is passed, and the result must then carry no partial
    // body.
    tiny.maxBytes = 3;
    platform::HttpGetOptions quick;
    // Well below the 400 ms that /slow takes to answer.
    quick.timeoutMs = 100;
    const std::vector<Case> cases = {
        {url("/ok"), {}, true, "hello", "", false},
        {url("/fail"), {}, false, "", "HTTP status 500", false},
        {url("/ok"), tiny, false, "", "larger than 3 bytes", false},
        {url("/slow"), quick, false, "", "", false},
        {url("/to-file"), {}, false, "", "", true},
        {"file:///etc/passwd", {}, false, "", "only http and https", true},
        {"ftp://127.0.0.1/x", {}, false, "", "only http and https", true},
        {"http://127.0.0.1:1/refused", {}, false, "", "", false},
    };
    // One list per request, so that a second answer shows up as a size of 2. It gets its full size
    // here because the callbacks refer to it.
    std::vector<std::vector<HttpResult>> results(cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        HttpClient::instance().get(
            cases[i].url, [&results, i](const HttpResult& r) { results[i].push_back(r); }, {},
            cases[i].options);
    runUntil([&] { return HttpClient::instance().pending() == 0; });
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        ASSERT_EQ(results[i].size(), 1u);
        const auto& r = results[i][0];
        EXPECT_EQ(r.ok, cases[i].ok);
        EXPECT_EQ(r.body, cases[i].body);
        EXPECT_NE(r.error.find(cases[i].error), std::string::npos) << r.error;
        EXPECT_EQ(r.security, cases[i].security) << r.error;
        if (!r.ok) {
            EXPECT_FALSE(r.error.empty());
        }
    }
    EXPECT_EQ(platform::Clocks::runtime().microsToNext(), -1) << "nothing polls once all has ended";
}

TEST_F(HttpClientTest, CancelledRequestNeverAnswers) {
    int answers = 0;
    const auto id = HttpClient::instance().get(url("/slow"), [&](const HttpResult&) { ++answers; });
    // A refused scheme still gets an id, and its failure is not reported inside get; otherwise the
    // count would be 1 before the cancel.
    const auto refused = HttpClient::instance().get("gopher://x", [&](const HttpResult&) { ++answers; });
    HttpClient::instance().cancel(id);
    HttpClient::instance().cancel(refused);
    // The condition never holds, so all 60 turns run and the clock moves on by 960 ms.
    runUntil([] { return false; }, 60);
    EXPECT_EQ(answers, 0);
}
