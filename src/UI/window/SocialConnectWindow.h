#pragma once
#include "UI/window/BaseWindow.h"

class WndSimpleTitle;

// The sign-in window, in its minimal form until the sign-in windows come: its title says whether the
// player is signed in to a social network; the close button closes it.
class SocialConnectWindow : public BaseWindow {
  public:
    WndSimpleTitle* title() const { return _title; }

    const char* typeName() const override { return "SocialConnectWindow"; }

  protected:
    std::string bgTextureName() const override { return "win_bg_7"; }
    double viewParam() const override { return 0.9; }
    void createContent() override;

  private:
    WndSimpleTitle* _title = nullptr;
};
