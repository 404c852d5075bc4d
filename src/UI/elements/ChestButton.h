#pragma once
#include "UI/elements/LobbyRoundButton.h"

// The daily chest: its badge is green while the chest can be taken.
class ChestButton : public LobbyRoundButton {
  public:
    static constexpr const char* PICTURE = "finish_lv_star_chest";

    // No callback opens the daily chest window.
    explicit ChestButton(std::function<void()> onClick = {});
    void updateReady();

    const char* typeName() const override { return "ChestButton"; }
};
