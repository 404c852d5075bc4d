#pragma once
#include <functional>
#include <string>

#include "UI/elements/BaseButton.h"

// The flag of a language. The flag of the current language is marked and takes no touches.
class BaseLNGButton : public BaseButton {
  public:
    using Callback = std::function<void(BaseLNGButton&)>;

    explicit BaseLNGButton(std::string code, const std::string& label = "", Callback onClick = {});

    // The language code.
    const std::string& type() const { return _type; }

    const char* typeName() const override { return "BaseLNGButton"; }

  protected:
    void onCallback() override;
    void onDispose() override;

  private:
    std::string _type;
    Callback _onFlag;
};
