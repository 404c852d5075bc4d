#pragma once
#include <functional>
#include <string>

#include "UI/elements/BaseButton.h"

class CheckButton;

// A task button: a plate with a label of one or more lines at its foot and a check mark in its
// top-right corner, green once the task is complete and red until then. A complete task takes no
// more touches.
class EarnButton : public BaseButton {
  public:
    static inline const Skin SKIN{"shop_earn_btn"};
    static constexpr int LABEL_FONT_SIZE = 14;
    static constexpr int LINE_HEIGHT = 22;
    static constexpr float CHECK_SCALE = 0.6f;

    explicit EarnButton(const std::string& label = "", std::function<void()> onClick = {});

    bool complete() const { return _complete; }
    void setComplete(bool complete);
    CheckButton* checkButton() const { return _check; }

    const char* typeName() const override { return "EarnButton"; }

  protected:
    void onDispose() override;

  private:
    CheckButton* _check = nullptr;
    bool _complete = false;
};
