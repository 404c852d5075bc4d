#pragma once
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "UI/panels/SocialConnectPanel.h"
#include "net/social/VKConnection.h"
#include "platform/standins/vk/ScriptedVkSdk.h"
#include "support/GameFixture.h"

// A probe of the internet that finds it, a turn of the runtime clock after it is asked.
struct OnlineProbe : platform::Reachability {
    platform::CallHandle pending;
    void start(OnStatus onStatus) override {
        pending = platform::Clocks::runtime().afterMs(0, [onStatus] { onStatus(true); });
    }
    void stop() override { pending.cancel(); }
};

// The whole game booted on the small directory with social sign-in: VK runs on the fixture account of
// the development setting, the internet answers, and the game server is the local one unless a test
// gives a host.
class VkGameFixture : public GameFixture {
  protected:
    using json = nlohmann::json;
    using Strings = std::vector<std::string>;

    void SetUp() override {
        GameFixture::SetUp();
        if (!packBuilt()) GTEST_SKIP() << "no data pack built at " << pack();
        SNConnection::setFactory({});  // the game's own connectors
        BaseSNButton::setProbeFactory([this] {
            ++probes;
            return std::make_unique<OnlineProbe>();
        });
        const auto file = home.path() / "vk_account.json";
        std::ofstream(file) << account().dump();
        Match3::vkFixture = file.string();
        LocalConnection::saveData(LocalConnection::LOCAL_LANGUAGE, "en");
        makeSmallApp();
    }

    // Ann plays with 1 and 2; 3 and 4 do not play yet.
    static json account() {
        const auto friendOf = [](int id) {
            return json{{"id", id}, {"first_name", "F" + std::to_string(id)}, {"last_name", "L"}, {"sex", 2}};
        };
        return {{"profile", {{"id", 77}, {"first_name", "Ann"}, {"last_name", "Lee"}, {"sex", 1}}},
                {"app_friends", {1, 2}},
                {"friends", {friendOf(1), friendOf(2), friendOf(3), friendOf(4)}}};
    }
    static void storeNetwork(const json& sn, const json& loggedOut) {
        LocalConnection::saveData(LocalConnection::SOCIAL_NETWORK, sn);
        LocalConnection::saveData(LocalConnection::SOCIAL_NETWORK_LOGGED_OUT, loggedOut);
    }
    // The VK layer the game signs in through.
    static platform::ScriptedVkSdk* vk() {
        return dynamic_cast<platform::ScriptedVkSdk*>(platform::VkSdk::instance().get());
    }
    static Strings userIds(const Friends::FriendList& list) {
        Strings out;
        for (const auto& f : list) out.push_back(f->userId());
        return out;
    }
    static int chains() {
        const auto lines = logLines();
        return int(std::count(lines.begin(), lines.end(), "[Connection] tryAuth"));
    }
    // The lobby, once the transition loader has gone and nothing is queued for the game server.
    static bool settledInLobby() {
        return MainView::instance()->isScreenLobby() && !InGameLoaderAnimation::registered() &&
               !SimpleLoaderView::isShown() && Connection::queueSize() == 0;
    }
    // Frames with real time between them, for the loopback server's threads.
    bool stepUntilAnswered(const std::function<bool()>& done, int limitMs = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            driver->stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Starts the game; it must sign in to VK through the fixture layer of the development setting.
    void boot() {
        start(app.path());
        ASSERT_NE(vk(), nullptr) << "the development setting did not install the fixture layer";
    }
    // Ends the run, keeping the store and the fixture account, as a process that ends would.
    void endRun() {
        game.reset();
        driver.reset();
        const std::string fixture = Match3::vkFixture;
        resetAll();
        SNConnection::setFactory({});
        Match3::vkFixture = fixture;
    }
    // Ends the run and starts the game again on the same store, as a new process would.
    void restart(const std::filesystem::path& appDir, int width = 640, int height = 960) {
        endRun();
        start(appDir, width, height);
    }
    SocialConnectPanel* addSignInPanel() {
        return driver->stage().addChild(std::make_unique<SocialConnectPanel>());
    }

    int probes = 0;
};
