#pragma once
#include "platform/core/EventDispatcher.h"
#include "platform/display/DisplayObjectContainer.h"

class BaseButton;
class ProportionTextField;

// The player's lives on a tab with the time until the next life; a tap opens the shop on its lives.
// The host scales and places it.
class LobbyLifePanel : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* BG_TEXTURE = "lives_tab_bg";
    static constexpr const char* CLICK_SOUND = "BtnClickMenu";
    static constexpr const char* ZERO_TIME = "00:00";

    LobbyLifePanel();

    // Back to "00:00"; the next tick of a restore writes the time left again.
    void updateRecoveryLifeTime();
    void updateLifes();
    void destroyPanel() { dispose(); }

    BaseButton* button() const { return _button; }
    ProportionTextField* countField() const { return _count; }
    ProportionTextField* timeField() const { return _time; }

    const char* typeName() const override { return "LobbyLifePanel"; }

  protected:
    void onDispose() override;

  private:
    BaseButton* _button = nullptr;
    ProportionTextField* _glow = nullptr;
    ProportionTextField* _count = nullptr;
    ProportionTextField* _time = nullptr;
    platform::Subscription _lifesListener, _timerUpdate, _timerComplete;
};
