#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/display/Button.h"

namespace platform {
class TextField;
}

// A button of the test builds' admin panel: a plain display-list button (no click sound, no hint) of
// a rounded rectangle drawn at run time, with a label, that runs its callback on a press.
class AdminButton : public platform::Button {
  public:
    static constexpr int WIDTH = 70;
    static constexpr int HEIGHT = 30;
    static constexpr float CORNER_RADIUS = 5;
    static constexpr uint32_t BROWN = 0x8B5A2B;

    AdminButton(const std::string& text, std::function<void()> callback, uint32_t color = BROWN);

    platform::TextField* label() const { return _label; }
    const char* typeName() const override { return "AdminButton"; }

  protected:
    void onDispose() override;

  private:
    std::function<void()> _callback;
    platform::TextField* _label = nullptr;
    platform::Subscription _triggerSub;
};
