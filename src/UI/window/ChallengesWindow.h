#pragma once
#include <string>
#include <vector>

#include "UI/window/BaseWindowWithTabs.h"
#include "platform/core/Calls.h"

// The challenges between the player and his friends: the friends' challenges to the player, each with
// the level to play, and the player's own, one a page with the receivers' results. It opens on the
// friends' tab from the held list and then asks the server for a fresh one, unless its own last
// answer came less than RELOAD_HOLD_SECONDS before: the hold belongs to the game, not to one window,
// and runs on the global clock, so closing and opening again does not ask anew.
class ChallengesWindow : public BaseWindowWithTabs {
  public:
    static constexpr const char* TAB_ACTIVE = "tabActive";
    static constexpr const char* TAB_MY = "tabMy";
    static constexpr const char* BACKGROUND = "win_bg_6";
    static constexpr double RELOAD_HOLD_SECONDS = 10;
    // Where the panels stand in the body, under the title.
    static constexpr int PANEL_Y = 125;

    ChallengesWindow();

    // The open window, else nullptr.
    static ChallengesWindow* instance() { return _instance; }
    // Forgets the window and the hold; for tests.
    static void reset();
    // A reload answered less than RELOAD_HOLD_SECONDS ago.
    static bool reloadHeld() { return _hold.pending(); }

    void init(WindowParams params) override;

    const char* typeName() const override { return "ChallengesWindow"; }

  protected:
    std::string bgTextureName() const override { return BACKGROUND; }
    double viewParam() const override { return 0.8; }
    std::vector<TabDescriptor> tabsConfig() const override;
    void createContent() override;
    void onDispose() override;

  private:
    // Asks for the list unless held; the answer rebuilds the built panels of the window still open.
    static void reload();

    static inline ChallengesWindow* _instance = nullptr;
    static inline platform::CallHandle _hold;
};
