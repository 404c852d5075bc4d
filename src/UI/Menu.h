#pragma once
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Image;
}
class BaseButton;

// The title screen, in its minimal form until the real menu comes: the start pictures and a Play
// button that signs in to the game server, which leads to the lobby.
class Menu : public platform::DisplayObjectContainer {
  public:
    Menu();

    static Menu* instance() { return _instance; }
    void updateView();
    void relocaleView();
    BaseButton* playButton() const { return _btnPlay; }

    const char* typeName() const override { return "Menu"; }

  protected:
    void onDispose() override;

  private:
    void onPlay();

    platform::Image* _imgBG = nullptr;
    platform::Image* _emblemImg = nullptr;
    BaseButton* _btnPlay = nullptr;
    static inline Menu* _instance = nullptr;
};
