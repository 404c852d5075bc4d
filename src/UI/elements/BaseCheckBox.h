#pragma once
#include <functional>
#include <string>

#include "UI/elements/BaseButton.h"

namespace platform {
class Image;
}

// A box with a mark and a label beside it. A click toggles the mark and then calls the owner back,
// so the callback reads the new state. A new box is checked.
class BaseCheckBox : public BaseButton {
  public:
    static inline const Skin SKIN_DEFAULT_CHECKBOX{"check_bg"};
    static constexpr const char* CLICK_SOUND = "ClickPopUpVybratVseh";
    static constexpr uint32_t LABEL_COLOR = 0x6F3518;

    explicit BaseCheckBox(const std::string& label = "", std::function<void()> onCheck = {},
                          const Skin& skin = SKIN_DEFAULT_CHECKBOX);

    bool checked() const { return _checked; }
    void setChecked(bool checked);
    platform::Image* mark() const { return _mark; }
    // The label's box beside the mark, in design pixels, centred on the box's height.
    void setLabelBox(int width, int height);

    const char* typeName() const override { return "BaseCheckBox"; }

  protected:
    void onCallback() override;
    void onDispose() override;

  private:
    platform::Image* _mark = nullptr;
    std::function<void()> _onCheck;
    bool _checked = true;
};
