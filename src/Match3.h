#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/EventDispatcher.h"
#include "platform/display/Borrowed.h"

#ifndef MATCH3_TEST_MODE
#define MATCH3_TEST_MODE 0
#endif

namespace platform {
class Application;
class Event;
}  // namespace platform
class Root;
class User;

// The entry object of the run: it prepares the stage, chooses the language, logs the device, computes
// the screen metrics and puts Root on the stage; then it handles the application's life: the back key,
// deactivation and activation, resizes, uncaught errors and the exit. It holds the player record and
// the start parameters (the game server's token) for the whole run.
class Match3 {
  public:
    // Test builds: the test host, frame statistics and the admin panel.
    static constexpr bool isTestMode = MATCH3_TEST_MODE != 0;
    static constexpr const char* resourcePath = "";

    // The folder of the map, comic and encyclopedia pictures.
    static std::string guiPath();
    // The version number of the build.
    static const char* version();
    // The text appended to the path of a resource: none for any.
    static std::string getVersion(std::string_view) { return {}; }

    // The game host of this build, empty when there is none (the game then plays on the local server).
    static const std::string& host() { return _host; }
    struct HostChoice {
        std::string host;
        bool plainHttp = false;
    };
    // Test builds take the test host, over plain http only when it is a loopback address, since the
    // player's token would otherwise cross the network in the clear; release builds take the release
    // host over https.
    static HostChoice chooseHost(bool testMode, const std::string& releaseHost, const std::string& testHost);
    // "localhost", 127.x.x.x or ::1, with or without a port.
    static bool isLoopbackHost(std::string_view host);

    // Development setting: a VK account fixture file (see ScriptedVkSdk). When set, VK sign-ins run
    // on that scripted account instead of the device's VK layer, so the friend features can be tried
    // on a desktop, which has no VK layer.
    static inline std::string vkFixture;

    static Match3* instance() { return _instance; }
    // The player record of this device, made on first use; it lives for the whole run.
    static User& user();
    static nlohmann::json& startParams() { return _startParams; }

    // Starts the game on the application's stage.
    explicit Match3(platform::Application& app);
    ~Match3();
    Match3(const Match3&) = delete;
    Match3& operator=(const Match3&) = delete;

    platform::Application& app() { return _app; }
    Root* root() const { return _root.get(); }

    // Subscribes once to the social sign-in; a finished sign-in starts the game server's sign-in chain.
    void addSNLoginListener();
    void relocaleView();
    // Re-lays everything out when the device orientation has changed since the last time.
    void redrawDisplay();
    // The exit the player has confirmed: sounds stop, assets go, the display list goes, the run ends.
    void exit();

    bool backKeyArmed() const { return static_cast<bool>(_backButtonHandler); }
    const std::string& currentDisplayState() const { return _currentDisplayState; }
    // Our windows do not turn: one wider than tall stands for the device turned a quarter to the right.
    std::string deviceOrientation() const;

    // The log line of an uncaught error.
    static std::string describeUncaught(std::exception_ptr error);

    // Forgets the player record, the start parameters, the host and the VK fixture; for tests.
    static void reset();

  private:
    void installDevelopmentLayers();
    void onAddedToStage();
    void onRootCreated();
    void onKey(const platform::Event& e);
    void onBackButton();
    void onDeactivate();
    void onActivate();
    void onSocialConnect();

    platform::Application& _app;
    std::function<void()> _backButtonHandler;
    std::string _currentDisplayState;
    bool _ownsVkLayer = false;
    platform::Borrowed<Root> _root;
    platform::Subscription _keySub, _deactivateSub, _activateSub, _resizeSub, _snSub;

    static inline Match3* _instance = nullptr;
    static inline nlohmann::json _startParams = nlohmann::json::object();
    static inline std::string _host;
};
