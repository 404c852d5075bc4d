#pragma once
#include <string>

#include "UI/window/BaseWindow.h"

class ProportionTextField;
class WndSimpleTitle;

// The message dialog: a title, a message, OK and (when OK has a callback) Cancel.
//
// Params: `msg` and `title` (texts), `onOk` (called after OK has started the close; without it there
// is no Cancel), `okText` (OK's label when not empty), `onCancel` (called after Cancel, the close
// button, the back key or closeAll has started the close).
class MessageWindow : public BaseWindow {
  public:
    static constexpr int ROW_Y = 210;
    static constexpr int BUTTON_GAP = 40;

    // Opens one with texts already translated; an empty title shows the text of
    // "have_not_internet_title".
    static void show(const std::string& msg, WindowParams::Callback onOk = {}, const std::string& okText = "",
                     const std::string& title = "");

    void init(WindowParams params) override;

    WndSimpleTitle* title() const { return _title; }
    ProportionTextField* message() const { return _message; }
    BaseButton* okButton() const { return _ok; }
    // nullptr once removed (no onOk).
    BaseButton* cancelButton() const { return _cancel; }
    platform::DisplayObjectContainer* buttonRow() const { return _row; }

    const char* typeName() const override { return "MessageWindow"; }

  protected:
    std::string bgTextureName() const override { return "win_bg_7"; }
    double viewParam() const override { return 0.8; }
    std::string openSound() const override { return "PopUpMiniSoobshenie"; }
    void createContent() override;
    void handleClose() override;

  private:
    void onOkClick();

    WndSimpleTitle* _title = nullptr;
    ProportionTextField* _message = nullptr;
    platform::DisplayObjectContainer* _row = nullptr;
    BaseButton* _ok = nullptr;
    BaseButton* _cancel = nullptr;
};
