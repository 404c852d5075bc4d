/*
 * Probes a loopback server and a port where nobody answers, and checks what is reported as
 * reachable. The server has its own thread, while the test's thread turns the runtime clock until
 * the probe's callback has set a status.
 */
#include "platform/net/Reachability.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <optional>
#include <thread>

#include "platform/core/Calls.h"
#include "platform/net/HttpClient.h"

using platform::HttpReachability;

class ReachabilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Clocks::reset();
        server.Get("/", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // The client is reset before the server stops, and the server stops before the join, which
        // would otherwise wait forever.
        platform::HttpClient::reset();
        server.stop();
        thread.join();
        platform::Clocks::reset();
    }
    // Returns the reported status, or nothing when no report came, which the callers' comparisons
    // with true and false both reject.
    std::optional<bool> probe(const std::string& url) {
        HttpReachability r(url, 2000);
        std::optional<bool> status;
        r.start([&](bool ok) { status = ok; });
        EXPECT_FALSE(status.has_value());  // never inside start
        // 3000 turns of 1 ms take the clock past the probe's limit of 2000, so a timeout would
        // still be reported within the loop.
        for (int i = 0; i < 3000 && !status; ++i) {
            platform::Clocks::runtime().advanceMs(1);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return status;
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
};

TEST_F(ReachabilityTest, AnyAnswerIsReachableAndNoAnswerIsNot) {
    EXPECT_EQ(probe("http://127.0.0.1:" + std::to_string(port) + "/"), true);  // an error status answers too
    // Nothing listens on port 1: the connection is refused at once.
    EXPECT_EQ(probe("http://127.0.0.1:1/"), false);
}

TEST_F(ReachabilityTest, AStoppedProbeReportsNothing) {
    HttpReachability r("http://127.0.0.1:" + std::to_string(port) + "/", 2000);
    int reports = 0;
    r.start([&](bool) { ++reports; });
    r.stop();
    // Keeps the clock turning after the stop, so that a late report would be counted.
    for (int i = 0; i < 200; ++i) {
        platform::Clocks::runtime().advanceMs(1);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    EXPECT_EQ(reports, 0);
}
