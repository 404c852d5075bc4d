#pragma once
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class TextField;
}

// A life with a number written over it, as the integer prints: a life taken reads "-1".
class LifeNumberIcon : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* ICON = "live_icon";
    static constexpr int FONT_SIZE = 30;

    explicit LifeNumberIcon(int number);

    platform::TextField* numberField() const { return _number; }

    const char* typeName() const override { return "LifeNumberIcon"; }

  protected:
    void onDispose() override;

  private:
    platform::TextField* _number = nullptr;
};
