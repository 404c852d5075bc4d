#pragma once
#include <string>

#include "UI/window/BaseWindow.h"

class WndSimpleTitle;

// The common frame of windows shown in a minimal form until their full content comes: the
// background, a title, the close button and the params they were opened with. A window of this kind
// adds its few controls under the title.
class StandInWindow : public BaseWindow {
  public:
    static constexpr int TITLE_TOP = 30;
    static constexpr int CONTENT_TOP = 150;

    // The title is written once the params are there.
    void init(WindowParams params) override;
    WndSimpleTitle* title() const { return _title; }

    const char* typeName() const override { return "StandInWindow"; }

  protected:
    std::string bgTextureName() const override { return "win_bg_7"; }
    double viewParam() const override { return 0.8; }
    void createContent() override;
    // The title's text; the params are there when it is read.
    virtual std::string titleText() const = 0;
    // The window's own controls, below the title.
    virtual void createStandInContent() {}

  private:
    WndSimpleTitle* _title = nullptr;
};
