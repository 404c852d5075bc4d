#pragma once
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

// The way game code sends a command to the game server, in the shape of the client's callMethod:
// every call ends in exactly one of onOk (with the answer, possibly before callMethod returns) and
// onFail. The game-server client installs itself here at start; tests install a fake.
class ServerCommands {
  public:
    using OnOk = std::function<void(const nlohmann::json& answer)>;
    using OnFail = std::function<void()>;

    virtual ~ServerCommands() = default;
    virtual void callMethod(const std::string& cmd, nlohmann::json params, OnOk onOk, OnFail onFail,
                            bool blockScreen, bool addToken, bool logging) = 0;

    // The installed client, or, while none is, one that answers every command with an empty object.
    static std::shared_ptr<ServerCommands> current();
    static void install(std::shared_ptr<ServerCommands> commands);  // nullptr restores the default

    // callMethod of the installed client, with the client's defaults.
    static void call(const std::string& cmd, nlohmann::json params = nlohmann::json::object(), OnOk onOk = {},
                     OnFail onFail = {}, bool blockScreen = true, bool addToken = true, bool logging = true) {
        current()->callMethod(cmd, std::move(params), std::move(onOk), std::move(onFail), blockScreen,
                              addToken, logging);
    }
};
