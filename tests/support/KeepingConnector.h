/*
 * Stands in for the social network: sendRequest only stores a request with its callbacks, and none
 * of them runs until the test calls succeed, fail or cancel with the request's index. Indexes
 * follow the order of sending and keep their meaning, as this code never removes an entry.
 */
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/social/ISNConnection.h"

// A signed-in connector that keeps every request it is given; the test answers for the network.
struct KeepingConnector : ISNConnection {
    struct Sent {
        std::string message, type;
        IdList ids;
        OnAnswer onOk, onFail;
        Callback onCancel;
    };
    std::vector<Sent> sent;
    void connect(Callback, Callback, Callback) override {}
    void sendRequest(const std::string& message, const IdList& ids, const std::string& type, OnAnswer onOk,
                     OnAnswer onFail, Callback onCancel) override {
        // Sent puts type before ids, the reverse of the parameters.
        sent.push_back({message, type, ids, std::move(onOk), std::move(onFail), std::move(onCancel)});
    }
    void sendNoticeOnWall(const nlohmann::json&, const std::string&, OnAnswer, OnAnswer, Callback) override {}
    std::string groupID() const override { return "group"; }
    bool isLoaded() const override { return true; }
    void logout(Callback callback) override {
        if (callback) callback();
    }
    // The network reports the request as sent to these ids.
    void succeed(size_t i, const nlohmann::json& answer) {
        // The slot is emptied before the call, so a second succeed on one index does nothing, and
        // a callback that sends again can regrow the list while it runs.
        if (auto ok = std::exchange(sent.at(i).onOk, nullptr)) ok(answer);
    }
    void fail(size_t i) {
        if (auto f = std::exchange(sent.at(i).onFail, nullptr)) f(nlohmann::json{{"error", "network"}});
    }
    void cancel(size_t i) {
        if (auto c = std::exchange(sent.at(i).onCancel, nullptr)) c();
    }
};
