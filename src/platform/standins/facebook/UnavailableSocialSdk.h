#pragma once
#include "platform/core/Calls.h"
#include "platform/standins/facebook/SocialSdk.h"

namespace platform {

// The social sharing layer of a machine without one: not supported, so a sign-in stops before it
// asks anything. Whatever is asked all the same fails on the next runtime turn.
class UnavailableSocialSdk : public SocialSdk {
  public:
    static constexpr const char* NOT_AVAILABLE = "not available";

    void setEventHandler(EventHandler handler) override { _handler = std::move(handler); }
    bool isSupported() const override { return false; }
    bool create() override { return false; }
    bool isFacebookSupported() const override { return false; }
    void init(const std::string&) override {}
    bool isSignedIn() const override { return false; }
    void signIn() override { emit(EventKind::SignInFailed); }
    void requestProfile(const std::vector<std::string>&) override { emit(EventKind::ProfileFailed); }
    void requestFriends(const nlohmann::json&) override { emit(EventKind::FriendsFailed); }
    void graphGet(const std::string&, const nlohmann::json&) override { emit(EventKind::GraphFailed); }
    void requestDialog(const std::string&, const std::string&, const std::string&) override {
        emit(EventKind::DialogFailed);
    }
    void shareDialog(const std::string&, const std::string&, const std::string&,
                     const std::string&) override {
        emit(EventKind::DialogFailed);
    }
    void signOut() override { emit(EventKind::SignedOut); }

  private:
    void emit(EventKind kind) {
        Clocks::runtime().afterMs(0, _life.guard([this, kind] {
            if (auto handler = _handler) handler(Event{kind, {{"error", NOT_AVAILABLE}}});
        }));
    }

    EventHandler _handler;
    LifeToken _life;
};

}  // namespace platform
