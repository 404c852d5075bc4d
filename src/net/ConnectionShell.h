#pragma once
#include <string>

class User;

// What the game-server client asks of the rest of the game: the player record that answers are
// merged into, the touch-blocking loader (held by key), the connection-lost window, and the start-up
// chain that signs in again when the client comes back online. The application installs its own;
// until then (and in tests after reset) this one stands in: no player record, no loader, no window,
// and the return online starts nothing.
class ConnectionShell {
  public:
    virtual ~ConnectionShell() = default;

    virtual User* player() { return nullptr; }
    // The first hold of a key shows the loader's key, the last release hides it.
    virtual void showLoader(const std::string& key) {}
    virtual void hideLoader(const std::string& key) {}
    // Closes the connection-lost window when it happens to be open.
    virtual void closeConnectionLostWindow() {}
    // The start-up chain (sign in and synchronise).
    virtual void tryAuth() {}
};
