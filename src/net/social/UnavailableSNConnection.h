#pragma once
#include "net/social/ISNConnection.h"
#include "platform/core/Calls.h"

// The connector of a network this build cannot reach: every sign-in fails, every request and post
// fails, each on the next runtime turn.
class UnavailableSNConnection : public ISNConnection {
  public:
    explicit UnavailableSNConnection(std::string code) : _code(std::move(code)) {}

    void connect(Callback onLoaded, Callback onStartLoading, Callback onError) override;
    void sendRequest(const std::string& message, const IdList& ids, const std::string& type, OnAnswer onOk,
                     OnAnswer onFail, Callback onCancel) override;
    void sendNoticeOnWall(const nlohmann::json& message, const std::string& picture, OnAnswer onOk,
                          OnAnswer onFail, Callback onCancel) override;
    std::string groupID() const override { return {}; }
    bool isLoaded() const override { return false; }
    void logout(Callback callback) override;

  private:
    void fail(OnAnswer onFail);
    std::string _code;
    platform::LifeToken _life;
};
