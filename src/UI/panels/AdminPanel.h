#pragma once
#include "platform/display/Borrowed.h"
#include "platform/display/DisplayObjectContainer.h"

class AdminButton;

// The admin strip of test builds at the top right corner: "Admin" shows or hides a column with "Win"
// and "Loos", which end the running level at once, and "Log", which saves and mails the run's log.
class AdminPanel : public platform::DisplayObjectContainer {
  public:
    static constexpr int COLUMN_WIDTH = 70;
    static constexpr int COLUMN_HEIGHT = 160;
    static constexpr uint32_t COLUMN_COLOR = 0xE8E8E8;
    static constexpr uint32_t TOGGLE_COLOR = 0x404040;

    AdminPanel();

    static AdminPanel* instance() { return _instance.get(); }
    void updateView();
    void onShowHide();
    void destroyPanel() { dispose(); }

    AdminButton* toggle() const { return _btnShow; }
    platform::DisplayObjectContainer* column() const { return _buttons; }
    AdminButton* winButton() const { return _btnWin; }
    AdminButton* looseButton() const { return _btnLoose; }
    AdminButton* logButton() const { return _btnLog; }

    const char* typeName() const override { return "AdminPanel"; }

  private:
    AdminButton* _btnShow = nullptr;
    platform::DisplayObjectContainer* _buttons = nullptr;
    AdminButton* _btnWin = nullptr;
    AdminButton* _btnLoose = nullptr;
    AdminButton* _btnLog = nullptr;
    static inline platform::Borrowed<AdminPanel> _instance;
};
