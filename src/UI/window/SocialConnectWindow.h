#pragma once
#include "UI/window/BaseWindow.h"

class LoggedSocialConnectPanel;
class SocialConnectPanel;
class WndSimpleTitle;

// The way to a social network: opened from the title menu, and wherever a friend feature is asked
// for while no network is in use. Signed in, it shows the account with its sign-out; else the
// network buttons, and a finished sign-in through them closes it (a failed one leaves it open).
// Which of the two it shows is decided once, when it is built.
class SocialConnectWindow : public BaseWindow {
  public:
    WndSimpleTitle* title() const { return _title; }
    // Exactly one of the two is there.
    SocialConnectPanel* connectPanel() const { return _connect; }
    LoggedSocialConnectPanel* loggedPanel() const { return _logged; }

    const char* typeName() const override { return "SocialConnectWindow"; }

  protected:
    std::string bgTextureName() const override { return "win_bg_7"; }
    double viewParam() const override { return 0.9; }
    void createContent() override;
    void onDispose() override;

  private:
    int panelY(float panelHeight) const;

    WndSimpleTitle* _title = nullptr;
    SocialConnectPanel* _connect = nullptr;
    LoggedSocialConnectPanel* _logged = nullptr;
};
