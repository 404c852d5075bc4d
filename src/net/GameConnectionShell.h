#pragma once
#include "net/ConnectionShell.h"

// What the game-server client asks of the running game: the player record of the entry object, the
// request veil for its touch-blocking keys, and the screens its start-up chain ends on.
class GameConnectionShell : public ConnectionShell {
  public:
    User* player() override;
    void showLoader(const std::string& key) override;
    void hideLoader(const std::string& key) override;
    bool isScreenGame() override;
    void showTransitionLoader(std::function<void()> onShown) override;
    void hideTransitionLoader() override;
    void switchToLobby() override;
};
