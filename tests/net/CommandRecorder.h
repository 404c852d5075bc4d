#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/ServerCommands.h"

// A game-server client for tests: keeps every command it is given so the test can look at it and
// answer it when it likes; or, with answerAtOnce set, answers inside the call as the offline client does.
class CommandRecorder final : public ServerCommands {
  public:
    struct Call {
        std::string cmd;
        nlohmann::json params;
        OnOk onOk;
        OnFail onFail;
        bool blockScreen = true;
        bool addToken = true;
        bool logging = true;
    };

    void callMethod(const std::string& cmd, nlohmann::json params, OnOk onOk, OnFail onFail, bool blockScreen,
                    bool addToken, bool logging) override {
        calls.push_back(
            {cmd, std::move(params), std::move(onOk), std::move(onFail), blockScreen, addToken, logging});
        if (answerAtOnce) answer(calls.size() - 1, *answerAtOnce);
    }

    void answer(size_t i, const nlohmann::json& a) {
        if (auto ok = std::exchange(calls.at(i).onOk, nullptr)) ok(a);
    }
    void fail(size_t i) {
        if (auto f = std::exchange(calls.at(i).onFail, nullptr)) f();
    }

    // Installs a recorder for the length of a test.
    static std::shared_ptr<CommandRecorder> install() {
        auto r = std::make_shared<CommandRecorder>();
        ServerCommands::install(r);
        return r;
    }

    std::vector<Call> calls;
    std::unique_ptr<nlohmann::json> answerAtOnce;
};
