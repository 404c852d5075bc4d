#pragma once
#include "platform/core/Calls.h"
#include "platform/standins/vk/VkSdk.h"

namespace platform {

// The VK layer of a machine without one: the initialisation fails, a sign-in is refused and every
// API call fails, each on the next runtime turn.
class UnavailableVkSdk : public VkSdk {
  public:
    static constexpr const char* NOT_AVAILABLE = "not available";

    void setEventHandler(EventHandler handler) override { _handler = std::move(handler); }
    void init(const std::string& appId) override;
    void authorize(const std::vector<std::string>& scopes) override;
    void api(const std::string& method, const nlohmann::json& params, OnAnswer onAnswer,
             OnError onError) override;
    void logout() override {}

  private:
    void emit(EventKind kind);

    EventHandler _handler;
    LifeToken _life;
};

}  // namespace platform
