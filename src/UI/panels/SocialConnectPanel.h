#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Calls.h"
#include "platform/display/DisplayObjectContainer.h"

class BaseSNButton;

// The sign-in buttons of the sign-in and reward windows: only the network the device signed in with
// last, or Facebook, VK and OK top to bottom. A finished sign-in through any of them calls back.
class SocialConnectPanel : public platform::DisplayObjectContainer {
  public:
    static constexpr float PANEL_SCALE = 0.7f;
    static constexpr float BUTTON_GAP = 10;
    static constexpr float LABEL_SIZE = 36;
    static constexpr uint32_t LABEL_COLOR = 0xFFFFFF;
    static constexpr uint32_t LABEL_RIM = 0x202838;

    explicit SocialConnectPanel(std::function<void()> callback = {});

    const std::vector<BaseSNButton*>& buttons() const { return _buttons; }
    void destroyPanel();

    const char* typeName() const override { return "SocialConnectPanel"; }

  protected:
    void onDispose() override;

  private:
    void addButton(const std::string& type);

    std::function<void()> _callback;
    std::vector<BaseSNButton*> _buttons;
    platform::LifeToken _life;
};
