/*
 * Declares a small window whose whole content is made in createContent, with accessors that hand
 * the title and the panel to callers without passing on ownership.
 */
#pragma once
#include "UI/window/BaseWindow.h"

class LanguageChangePanel;
class WndSimpleTitle;

// The choice of language: a title and one flag per language.
class LanguageChangeWindow : public BaseWindow {
  public:
    LanguageChangePanel* panel() const { return _panel; }
    WndSimpleTitle* title() const { return _title; }

    const char* typeName() const override { return "LanguageChangeWindow"; }

  protected:
    std::string bgTextureName() const override { return "win_bg_7"; }
    double viewParam() const override { return 0.7; }
    void createContent() override;

  private:
    // Null until createContent has run.
    LanguageChangePanel* _panel = nullptr;
    WndSimpleTitle* _title = nullptr;
};
