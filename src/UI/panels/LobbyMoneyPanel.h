#pragma once
#include "platform/core/EventDispatcher.h"
#include "platform/display/DisplayObjectContainer.h"

class BaseButton;
class ProportionTextField;
namespace platform {
class Image;
}

// The player's coins on a tab, kept up to date with every change of the coins; a tap opens the
// shop. The host scales and places it. The panel built last and not yet destroyed is `instance`, to
// which the coins of a prize fly.
class LobbyMoneyPanel : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* BG_TEXTURE = "coins_tab_bg";
    static constexpr const char* COIN_TEXTURE = "coins_icon_1";

    static constexpr const char* CLICK_SOUND = "BtnClickMenu";

    LobbyMoneyPanel();

    static LobbyMoneyPanel* instance() { return _instance; }
    static void reset() { _instance = nullptr; }  // for tests
    // The width before any scaling, by which hosts scale the panel.
    float originWidth() const { return _originWidth; }
    void onCoinsUpdate();
    void destroyPanel() { dispose(); }

    BaseButton* button() const { return _button; }
    ProportionTextField* coinsField() const { return _coins; }

    const char* typeName() const override { return "LobbyMoneyPanel"; }

  protected:
    void onDispose() override;

  private:
    BaseButton* _button = nullptr;
    ProportionTextField* _coins = nullptr;
    platform::Subscription _coinsListener;
    float _originWidth = 0;
    static inline LobbyMoneyPanel* _instance = nullptr;
};
