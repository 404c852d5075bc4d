#pragma once
#include "UI/elements/LobbyRoundButton.h"

class ProportionTextField;
namespace platform {
class Image;
}

// Help from friends: the number of gifts and pleas waiting for the player, on a small plate.
class ViralButton : public LobbyRoundButton {
  public:
    static constexpr const char* PICTURE = "viral_bg";
    static constexpr const char* PLATE = "rect_bg";

    explicit ViralButton(std::function<void()> onClick);
    void updateCurrentCount();
    ProportionTextField* count() const { return _count; }

    const char* typeName() const override { return "ViralButton"; }

  protected:
    void onDispose() override;

  private:
    ProportionTextField* _count = nullptr;
};
