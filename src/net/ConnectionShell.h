#pragma once
#include <functional>
#include <string>

class User;

// What the game-server client asks of the rest of the game: the player record that answers are
// merged into, the touch-blocking loader (held by key), the connection-lost window, the screens the
// start-up chain ends on, and what to do when the client comes back online. The application installs
// its own; until then (and in tests after reset) this one stands in: no player record, no loader, no
// window, no screens, and the return online runs the start-up chain.
class ConnectionShell {
  public:
    virtual ~ConnectionShell() = default;

    virtual User* player() { return nullptr; }
    // The first hold of a key shows the loader's key, the last release hides it. A key nobody holds
    // may be released; that changes nothing.
    virtual void showLoader(const std::string& key) {}
    virtual void hideLoader(const std::string& key) {}
    // Closes the connection-lost window when it happens to be open.
    virtual void closeConnectionLostWindow() {}

    // The screens: whether a level is being played; the transition loader, whose onShown runs once
    // it covers the screen (at once when it already does); the switch to the lobby.
    virtual bool isScreenGame() { return false; }
    virtual void showTransitionLoader(std::function<void()> onShown) {
        if (onShown) onShown();
    }
    virtual void hideTransitionLoader() {}
    virtual void switchToLobby() {}

    // Back online after a ping got through: sign in again and synchronise (Connection::tryAuth).
    virtual void onlineAgain();
};
