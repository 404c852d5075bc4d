#pragma once
#include <functional>
#include <optional>
#include <string>

#include "UI/elements/BaseButton.h"

// A tab of a tab window, named after its tab. The selected tab shows its disabled look and cannot be
// clicked; a tab disabled for good keeps that look and ignores every click and state change.
class TabButton : public BaseButton {
  public:
    static inline const Skin SKIN_SHOP_TAB{.normal = "shop_tab_btn", .disable = "shop_tab_btn_active"};
    static inline const Skin SKIN_HELP_TAB{.normal = "shop_tab_btn", .disable = "shop_tab_btn_active"};
    static constexpr const char* CLICK_SOUND = "PopUpClickZakladka";
    static constexpr int LABEL_FONT_SIZE = 20;

    explicit TabButton(const std::string& name, const std::string& label = "",
                       std::function<void(TabButton*)> onClick = {},
                       const std::optional<Skin>& skin = std::nullopt);

    bool selected() const { return _selected; }
    void setSelected(bool selected);
    void setDisabled();
    bool disabledForGood() const { return _disabled; }

    const char* typeName() const override { return "TabButton"; }

  protected:
    void onTouch() override;
    void onCallback() override;

  private:
    std::function<void(TabButton*)> _onTab;
    bool _selected = false;
    bool _disabled = false;
};
