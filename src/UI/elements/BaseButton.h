#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "UI/elements/HintCarrier.h"
#include "UI/elements/Skin.h"
#include "platform/display/Button.h"
#include "platform/text/TextLayout.h"

namespace platform {
class TextField;
}

// The button of every screen, window and panel: a skin of atlas textures for its looks, an optional
// label, a click sound and a click callback. A click plays the sound first and then runs the callback;
// a press that ends on a button inside another button clicks both, the inner one first. The look set
// by setButtonState never stops clicks: owners that want an inert button make it untouchable.
class BaseButton : public platform::Button, public HintCarrier {
  public:
    using State = platform::Button::State;

    static inline const Skin SKIN_DEFAULT{"btn_green_normal", "btn_green_hover", "btn_green_down",
                                          "btn_green_disabled"};
    static inline const Skin SKIN_CLOSE_BTN{"close_btn"};
    static inline const Skin SKIN_PLUS_MONEY{"add_icon", "add_icon_over"};
    static inline const Skin SKIN_CIRCLE_BIG{"circle_bg_big_lobby"};
    static inline const Skin SKIN_SETTINGS{"options_btn", "options_btn_over"};
    static inline const Skin SKIN_MAPS_PREVIEW_SHOW{"map_btn_lobby"};
    static inline const Skin SKIN_BOOSTER_ITEM{"booster_bg"};
    static inline const Skin SKIN_MUSIC{"music_normal", "music_over"};
    static inline const Skin SKIN_MUSIC_NO{"music_normal_no", "music_over_no"};
    static inline const Skin SKIN_SOUND{"sound_normal", "sound_over"};
    static inline const Skin SKIN_SOUND_NO{"sound_normal_no", "sound_over_no"};
    static inline const Skin SKIN_EXIT{"exit_level_normal", "exit_level_over"};
    static inline const Skin SKIN_ORANGE{"btn_orange_normal"};
    static inline const Skin SKIN_ORANGE_LONG{"btn_orange_long_normal"};
    static inline const Skin SKIN_ORANGE_MIDDLE{"btn_orange_middle_normal"};
    static inline const Skin SKIN_GREEN_MIDDLE{.normal = "btn_green_middle_normal",
                                               .disable = "btn_green_middle_disablel"};
    static inline const Skin SKIN_GREEN_SMALL{.normal = "btn_green_small_normal",
                                              .disable = "btn_green_small_disable"};
    static inline const Skin SKIN_GREEN_LONG{"btn_green_long_normal"};

    static constexpr const char* DEFAULT_CLICK_SOUND = "ClickGreenKnob";
    static constexpr uint32_t LABEL_COLOR = 0xFFE192;
    // Shrunk to fit; at a window's scale on a phone a smaller label is hard to read.
    static constexpr int LABEL_FONT_SIZE = 22;
    // A dark rim under the pale label, so that it stays readable on the light top of a glossy face.
    static constexpr uint32_t LABEL_RIM = 0x3A2408;
    // The size of the stand-in picture when neither the skin's nor the default up texture is known.
    static constexpr int PLACEHOLDER_WIDTH = 120;
    static constexpr int PLACEHOLDER_HEIGHT = 48;

    // Properties of the label that owners may change; those left empty stay as they are.
    struct LabelFormat {
        std::optional<float> x{}, y{}, width{}, height{}, fontSize{};
        std::optional<uint32_t> color{};
        std::optional<std::string> font{};
        std::optional<bool> bold{}, autoScale{}, wordWrap{};
        std::optional<platform::HAlign> hAlign{};
        std::optional<platform::VAlign> vAlign{};
    };

    // No skin means SKIN_DEFAULT. An empty label makes no label field.
    explicit BaseButton(const std::string& label = "", std::function<void()> onClick = {},
                        const std::optional<Skin>& skin = std::nullopt, std::string hint = "",
                        std::string clickSound = DEFAULT_CLICK_SOUND);

    // Creates the label when there is none and the text is not empty, else replaces its text.
    void setLabel(const std::string& text);
    // The label field, or nullptr while there is none.
    platform::TextField* labelField() const { return _label; }
    // Does nothing on a button without a label.
    void setLabelFormat(const LabelFormat& format);

    // Gives every state the texture the skin names; a state it does not name keeps its texture.
    void changeSkin(const Skin& skin);
    const Skin& skin() const { return _skin; }
    // The look only: the button still takes touches.
    void setButtonState(State state) { setState(state); }
    const std::string& clickSound() const { return _clickSound; }
    const platform::Texture& upTexture() const { return _upTexture; }

    // Ends the button: its click handling, skin, callback, label and children go, and it leaves its
    // parent. Derived buttons free their own parts in onDispose, so any disposal frees them.
    void destroyButton() { dispose(); }

    const char* typeName() const override { return "BaseButton"; }

  protected:
    // The trigger handler: the click sound, then onCallback.
    virtual void onTouch();
    // Runs the click callback with no argument; derived buttons pass their own or refuse the click.
    virtual void onCallback();
    // Makes the label even for an empty text, in the standard format (check boxes always have one).
    platform::TextField* createLabel(const std::string& text);
    // For buttons that handle their touches themselves: no trigger, no sound, no state changes.
    void dropClickHandling();
    void onDispose() override;

    platform::Texture _upTexture, _hoverTexture, _downTexture, _disabledTexture;
    Skin _skin;
    std::function<void()> _onClick;
    platform::TextField* _label = nullptr;

  private:
    void readSkin(const Skin& skin);

    std::string _clickSound;
    platform::Subscription _triggerSub;
};
