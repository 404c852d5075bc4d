#pragma once
#include "UI/elements/LobbyRoundButton.h"
#include "platform/core/Calls.h"

// The daily chest: its badge is green while the chest can be taken. The chest comes back with the
// device's day, and only the server says so: while the button lives (the lobby is shown) it asks
// again once the day the player's record was told of has passed, at once and then as the clock
// turns past midnight.
class ChestButton : public LobbyRoundButton {
  public:
    static constexpr const char* PICTURE = "finish_lv_star_chest";
    // How often the shown lobby looks at the device's day.
    static constexpr int64_t DAY_CHECK_MS = 30'000;

    // No callback opens the daily chest window.
    explicit ChestButton(std::function<void()> onClick = {});
    ~ChestButton() override;
    void updateReady();

    const char* typeName() const override { return "ChestButton"; }

  protected:
    void onDispose() override;

  private:
    static void checkDay();
    void scheduleDayCheck();

    platform::CallHandle _dayCheck;
};
