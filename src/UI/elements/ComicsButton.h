#pragma once
#include "UI/elements/LobbyRoundButton.h"

// The way to the comics the player has seen.
class ComicsButton : public LobbyRoundButton {
  public:
    static constexpr const char* PICTURE = "comics_btn_bg";

    explicit ComicsButton(std::function<void()> onClick) : LobbyRoundButton(PICTURE, std::move(onClick)) {}

    const char* typeName() const override { return "ComicsButton"; }
};
