#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/social/ISNConnection.h"

class User;

// The social network in use and its connector, for the whole run.
class SNConnection {
  public:
    static constexpr const char* PLATFORM_FB = "fb";
    static constexpr const char* PLATFORM_OK = "ok";
    static constexpr const char* PLATFORM_VK = "vk";
    static constexpr const char* PLATFORM_NO = "no";

    // Makes the connector of a network code; nullptr for a code without one.
    using Factory = std::function<std::shared_ptr<ISNConnection>(const std::string& code)>;

    // Empty before the first sign-in attempt of the run.
    static const std::string& platform() { return _platform; }
    static const std::shared_ptr<ISNConnection>& snApi() { return _snApi; }

    // Sets the network; "fb", "ok" and "vk" get a new connector, any other code keeps the one there is.
    static void create(const std::string& type);
    // The network becomes "no", the connector signs out and is dropped.
    static void logout(ISNConnection::Callback callback = {});

    static bool isFB() { return _platform == PLATFORM_FB; }
    static bool isOK() { return _platform == PLATFORM_OK; }
    static bool isVK() { return _platform == PLATFORM_VK; }
    static bool isNO() { return _platform.empty() || _platform == PLATFORM_NO; }
    static bool loggined() { return !isNO() && _snApi && _snApi->isLoaded(); }
    static std::string funPage();
    static int likeTaskID();
    // The stored network is one of the two Russian ones.
    static bool isLoginedToRUSN();

    // The ids a request went to, from a connector's success answer: the texts and numbers of its `to`,
    // as text and in order. A `to` that is missing or not a list names nobody.
    static std::vector<std::string> receivers(const nlohmann::json& answer);

    // The player record that sign-ins fill: the game-server client's.
    static User* player();

    // Settings: the networks' web addresses, for the community pages.
    static inline std::string vkAddress = "https://vk.com";
    static inline std::string okAddress = "https://ok.ru";
    static inline std::string fbAddress = "https://www.facebook.com";

    static void setFactory(Factory factory);  // empty restores the connectors of the game
    // The app shell's arming of its one-shot "social_connect" listener, run again after a sign-out.
    static void setLoginListenerArm(std::function<void()> arm) { _armLoginListener = std::move(arm); }
    static void armLoginListener();

    static void reset();  // for tests: no network, no connector, the default factory

  private:
    static inline std::string _platform;
    static inline std::shared_ptr<ISNConnection> _snApi;
    static inline Factory _factory;
    static inline std::function<void()> _armLoginListener;
};
