#pragma once
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Image;
}
class BaseButton;
class PlayNowButton;
class SettingsPanel;

// The title screen: the start picture of the orientation, the game's emblem, a pulsing Play Now that
// signs in and leads to the lobby, the settings gear at the bottom left and the way to the social
// networks at the bottom right.
class Menu : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* ERROR_SECOND_INSTANCE =
        "[Menu] Error creating menu! Menu already created!!!";
    static constexpr const char* SOCIAL_TEXTURE = "sn_menu_btn";
    static constexpr float EMBLEM_SHARE = 0.8f;
    static constexpr float PLAY_SHARE = 0.35f;
    static constexpr float SETTINGS_SHARE = 0.17f;
    static constexpr float EDGE_MARGIN = 2;

    // Throws ERROR_SECOND_INSTANCE (a platform::Error) while one exists.
    Menu();

    static Menu* instance() { return _instance; }
    static void reset() { _instance = nullptr; }
    void updateView();
    // The emblem of the new language in place of the old, and it becomes the one later menus show.
    void relocaleView();

    PlayNowButton* playButton() const { return _btnPlay; }
    BaseButton* socialButton() const { return _btnSocial; }
    SettingsPanel* settings() const { return _settings; }
    platform::Image* background() const { return _imgBG; }
    platform::Image* emblem() const { return _emblemImg; }

    const char* typeName() const override { return "Menu"; }

  protected:
    void onDispose() override;

  private:
    void onPlay();
    void onSocial();
    void placeEmblem();

    platform::Image* _imgBG = nullptr;
    platform::Image* _emblemImg = nullptr;
    PlayNowButton* _btnPlay = nullptr;
    SettingsPanel* _settings = nullptr;
    BaseButton* _btnSocial = nullptr;
    static inline Menu* _instance = nullptr;
};
