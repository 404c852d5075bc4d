#pragma once
#include <functional>
#include <string>

#include "UI/elements/BaseButton.h"
#include "platform/core/EventDispatcher.h"

class CheckButton;
namespace platform {
class Image;
}

// The round buttons down the lobby's edges: a picture on the round plate and, for those that tell
// whether something waits for the player, a badge in the bottom-right corner. A button follows one
// event of the player's dispatcher until it is destroyed.
class LobbyRoundButton : public BaseButton {
  public:
    static constexpr const char* CLICK_SOUND = "BtnClickMenu";

    platform::Image* picture() const { return _picture; }
    // nullptr on buttons without a badge.
    CheckButton* badge() const { return _badge; }

    const char* typeName() const override { return "LobbyRoundButton"; }

  protected:
    LobbyRoundButton(const std::string& picture, std::function<void()> onClick);

    // Green when ready, red when not; made on the first call.
    void setBadge(bool ready);
    // Runs the update now and on every event of that name while the button lives.
    void follow(const char* event, std::function<void()> update);
    void onDispose() override;

  private:
    platform::Image* _picture = nullptr;
    CheckButton* _badge = nullptr;
    platform::Subscription _listener;
};
