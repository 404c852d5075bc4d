#include "net/ServerCommands.h"

#include "AppLog.h"

namespace {

class NoClient final : public ServerCommands {
  public:
    void callMethod(const std::string& cmd, nlohmann::json, OnOk onOk, OnFail, bool, bool, bool) override {
        AppLog::tr("[ServerCommands] no game-server client, empty answer to", cmd);
        if (onOk) onOk(nlohmann::json::object());
    }
};

std::shared_ptr<ServerCommands>& slot() {
    static std::shared_ptr<ServerCommands> s;
    return s;
}

}  // namespace

// Held by the caller for the length of a call, so a callback may install another client.
std::shared_ptr<ServerCommands> ServerCommands::current() {
    static const auto none = std::make_shared<NoClient>();
    const auto& s = slot();
    return s ? s : none;
}

void ServerCommands::install(std::shared_ptr<ServerCommands> commands) {
    slot() = std::move(commands);
}
