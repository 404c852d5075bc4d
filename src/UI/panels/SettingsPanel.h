#pragma once
#include <memory>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class ThreeSliceImage;
class Tween;
}  // namespace platform
class BaseButton;

// The gear of the title menu, the lobby and the level's side panel, which slides out a strip with
// the music and sound switches, the language button and, outside the title menu, the exit. The host
// scales and places the panel; the panel turns or mirrors its own strip to suit the screen.
class SettingsPanel : public platform::DisplayObjectContainer {
  public:
    enum class StripState { Hidden, SlidingIn, Shown, SlidingOut };

    static constexpr double SLIDE_SECONDS = 0.3;
    static constexpr const char* CLICK_SOUND = "BtnClickMenu";
    static constexpr const char* STRIP_TEXTURE = "map_btn_lobby";
    static constexpr const char* LANG_TEXTURE = "options_btn_empty";
    static constexpr float STRIP_CAPS = 40;
    static constexpr float STRIP_WIDTH = 480;
    static constexpr float BUTTON_GAP = 12;
    static constexpr const char* LABEL_EN = "Eng";
    static constexpr const char* LABEL_RU = "Рус";

    // isGame: the level's side panel, which always has the exit and mirrors itself in portrait.
    explicit SettingsPanel(bool isGame = false);

    static SettingsPanel* instance() { return _instance; }
    static void reset() { _instance = nullptr; }

    void updateView();
    void relocaleView();
    // The gear's height at the panel's scale, for the host's layout.
    float normalHeight() const;
    // The gear's size before the panel's scale: hosts scale the panel by it.
    float gearWidth() const;
    void destroyPanel() { dispose(); }

    void onMusic();
    void onSound();
    void onLang();
    void onExit();

    StripState stripState() const { return _state; }
    BaseButton* gear() const { return _gear; }
    BaseButton* musicButton() const { return _music; }
    BaseButton* soundButton() const { return _sound; }
    BaseButton* langButton() const { return _lang; }
    // Null on the title menu.
    BaseButton* exitButton() const { return _exit; }
    platform::DisplayObjectContainer* strip() const { return _strip; }

    const char* typeName() const override { return "SettingsPanel"; }

  protected:
    void onDispose() override;

  private:
    enum class Host { Menu, Lobby, Game };

    BaseButton* addStripButton(std::unique_ptr<BaseButton> button, const char* name);
    void onGear();
    void show();
    void hide();
    void slide(bool opening);
    void stopSlide();
    float openLength() const;

    Host _host = Host::Menu;
    StripState _state = StripState::Hidden;
    platform::DisplayObjectContainer* _body = nullptr;
    platform::DisplayObjectContainer* _strip = nullptr;
    platform::DisplayObjectContainer* _content = nullptr;
    platform::ThreeSliceImage* _bg = nullptr;
    BaseButton* _gear = nullptr;
    BaseButton* _music = nullptr;
    BaseButton* _sound = nullptr;
    BaseButton* _lang = nullptr;
    BaseButton* _exit = nullptr;
    std::shared_ptr<platform::Tween> _tween;
    int _buttons = 0;

    static inline SettingsPanel* _instance = nullptr;
};
