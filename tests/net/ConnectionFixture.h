#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AppLog.h"
#include "fakeServerPkg/FakeServer.h"
#include "fakeServerPkg/LocalServerFixture.h"
#include "net/Connection.h"
#include "net/support/LoopbackGameServer.h"
#include "net/support/NetPump.h"
#include "netuser/User.h"
#include "platform/net/HttpClient.h"

// A shell that writes down what the client asked of the game, and a screen host: the screens it was
// asked for in order ("cover" for the transition loader shown, "uncover" for it hidden, "lobby").
// With holdCover the transition loader comes up only when the test calls cover().
class RecordingConnectionShell final : public ConnectionShell {
  public:
    User* player() override { return user; }
    void showLoader(const std::string& key) override {
        EXPECT_FALSE(held.contains(key)) << "shown twice: " << key;
        held.insert(key);
        shown.push_back(key);
    }
    void hideLoader(const std::string& key) override {
        // The social sign-in's key is released by the start-up chain whether it is held or not.
        if (key != Connection::SN_LOGIN_LOADER_KEY) {
            EXPECT_TRUE(held.contains(key)) << "hidden while not shown: " << key;
        }
        held.erase(key);
    }
    void closeConnectionLostWindow() override { ++windowCloses; }
    void onlineAgain() override {
        ++signIns;
        if (runChain) ConnectionShell::onlineAgain();
        if (onTryAuth) onTryAuth();
    }

    bool isScreenGame() override { return inLevel; }
    void showTransitionLoader(std::function<void()> onShown) override {
        screens.push_back("cover");
        if (!holdCover) {
            if (onShown) onShown();
            return;
        }
        pendingCover = std::move(onShown);
    }
    void hideTransitionLoader() override { screens.push_back("uncover"); }
    void switchToLobby() override { screens.push_back("lobby"); }
    void cover() {
        if (auto f = std::exchange(pendingCover, nullptr)) f();
    }

    User* user = nullptr;
    std::set<std::string> held;
    std::vector<std::string> shown;
    int windowCloses = 0;
    int signIns = 0;
    std::function<void()> onTryAuth;
    bool runChain = false;  // the return online runs the start-up chain

    bool inLevel = false;
    bool holdCover = false;
    std::function<void()> pendingCover;
    std::vector<std::string> screens;
};

// What became of one callMethod.
struct Outcome {
    int ok = 0;
    int fail = 0;
    nlohmann::json answer;
    bool insideCall = false;  // the callback ran before callMethod returned
    int calls() const { return ok + fail; }
};

// The client against a loopback game server (plain http) and the device database in memory; the
// player "u1" is signed in with a token of the server, 700 coins and level 4 on the server's side.
class ConnectionFixture : public LocalServerFixture {
  protected:
    void SetUp() override {
        LocalServerFixture::SetUp();
        platform::Clocks::reset();
        AppLog::forgetSecrets();
        User::setShell(nullptr);
        player = std::make_unique<User>();
        ASSERT_TRUE(server.running());
        restart();
    }
    void TearDown() override {
        Connection::reset();
        platform::HttpClient::reset();
        ConnectionLoader::resetOptions();
        player.reset();
        User::dispatcher().clear();
        platform::Clocks::reset();
        AppLog::forgetSecrets();
        LocalServerFixture::TearDown();
    }

    // A client as at start: online, idle, with a fresh token of "u1" and quick transport limits.
    void restart(ConnectionLoader::Options options = quickOptions()) {
        Connection::reset();
        platform::HttpClient::reset();
        FakeServer::reset();
        ConnectionLoader::setOptions(std::move(options));
        shell = std::make_shared<RecordingConnectionShell>();
        shell->user = player.get();
        Connection::setShell(shell);
        Connection::setHost(server.host(), true);
        Connection::setToken(server.signIn("u1", {{"coins", 700}, {"level", 4}}));
        server.clearSeen();
    }
    static ConnectionLoader::Options quickOptions() {
        ConnectionLoader::Options o;
        o.connectTimeoutMs = 1000;
        o.timeoutMs = 1500;
        return o;
    }

    std::shared_ptr<Outcome> call(const std::string& cmd, nlohmann::json params = nlohmann::json::object(),
                                  bool blockScreen = true,
                                  std::function<void(const nlohmann::json&)> also = {}) {
        auto o = std::make_shared<Outcome>();
        auto inside = std::make_shared<bool>(true);
        Connection::callMethod(
            cmd, std::move(params),
            [o, inside, also](const nlohmann::json& a) {
                ++o->ok;
                o->answer = a;
                o->insideCall = *inside;
                if (also) also(a);
            },
            [o, inside] {
                ++o->fail;
                o->insideCall = *inside;
            },
            blockScreen);
        *inside = false;
        return o;
    }

    static bool allAnswered(const std::vector<std::shared_ptr<Outcome>>& outcomes) {
        for (const auto& o : outcomes)
            if (o->calls() == 0) return false;
        return true;
    }
    bool settle(const std::vector<std::shared_ptr<Outcome>>& outcomes, int limitMs = 8000) {
        return pumpUntil([&] { return allAnswered(outcomes) && Connection::queueSize() == 0; }, limitMs);
    }
    // Ping ticks come from the runtime clock, which the test jumps.
    static void waitForPing() { platform::Clocks::runtime().advanceMs(Connection::PING_INTERVAL_MS); }

    size_t localAnswers() const {
        size_t n = 0;
        for (size_t at = AppLog::text().find("FakeServer callMethod"); at != std::string::npos;
             at = AppLog::text().find("FakeServer callMethod", at + 1))
            ++n;
        return n;
    }

    LoopbackGameServer server;
    std::unique_ptr<User> player;
    std::shared_ptr<RecordingConnectionShell> shell;
};
