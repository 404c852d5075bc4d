#pragma once
#include "UI/elements/LobbyRoundButton.h"

class ProportionTextField;

// The challenges between friends: its badge is green while a challenge can be played.
class ChallengeLobbyButton : public LobbyRoundButton {
  public:
    static constexpr const char* PICTURE = "challenge";

    // No callback opens the challenges window, or the sign-in without a social network.
    explicit ChallengeLobbyButton(std::function<void()> onClick = {});
    void updateReady();
    void relocaleView();
    ProportionTextField* title() const { return _title; }

    const char* typeName() const override { return "ChallengeLobbyButton"; }

  protected:
    void onDispose() override;

  private:
    ProportionTextField* _title = nullptr;
};
