#pragma once
#include "platform/core/Calls.h"
#include "platform/display/DisplayObjectContainer.h"

class BaseButton;
class ProportionTextField;
class UserViewWithBoldFrame;

// The signed-in account in the sign-in window: the player's photo and name, a link to the game's
// community on the network and the sign-out.
class LoggedSocialConnectPanel : public platform::DisplayObjectContainer {
  public:
    static constexpr float BUTTON_SCALE = 0.65f;

    LoggedSocialConnectPanel();

    UserViewWithBoldFrame* photo() const { return _photo; }
    ProportionTextField* name() const { return _name; }
    BaseButton* communityButton() const { return _community; }
    BaseButton* logoutButton() const { return _logout; }
    void destroyPanel();

    // What a finished sign-out does: the app listens for the next sign-in again, the device
    // remembers the player left, the friends and the photo go, every window closes.
    static void onLoggedOut();

    const char* typeName() const override { return "LoggedSocialConnectPanel"; }

  protected:
    void onDispose() override;

  private:
    UserViewWithBoldFrame* _photo = nullptr;
    ProportionTextField* _name = nullptr;
    BaseButton* _community = nullptr;
    BaseButton* _logout = nullptr;
};
