#pragma once
#include "UI/window/AvatarWindow.h"
#include "platform/core/Calls.h"

class TasksPanel;
class WndSimpleTitle;

// The window that opens over a freshly built level: the level's targets once more, under the title
// "complete the tasks" (or "in time" on a timed level). It closes by itself two seconds after it
// has dropped in, or at once by the back key; whichever comes first wins. Once it is gone, its
// onClose runs, once.
//
// Params: `levelData` (the level record), `onClose` (run after the window is destroyed).
class PreStartWindow : public AvatarWindow {
  public:
    static constexpr const char* AVATAR = "finish_lv_avatar";
    static constexpr double CLOSE_DELAY_SECONDS = 2;
    static constexpr int TITLE_SIZE = 30;

    void init(WindowParams params) override;
    void destroyWindow() override;

    WndSimpleTitle* title() const { return _title; }
    TasksPanel* tasksPanel() const { return _tasksPanel; }

    const char* typeName() const override { return "PreStartWindow"; }

  protected:
    std::string bgTextureName() const override { return "win_bg_5"; }
    double viewParam() const override { return 1.5; }
    std::string avatarTexture() const override { return AVATAR; }
    void addBtnClose() override {}
    std::string openSound() const override { return "LvlTaskPopUpApear1"; }
    std::string closeSound() const override { return "LvlTaskPopUpDisapear1"; }
    void onShowComplete() override;
    void onHideComplete() override;
    void onDispose() override;

  private:
    WndSimpleTitle* _title = nullptr;
    TasksPanel* _tasksPanel = nullptr;
    platform::CallHandle _autoClose;
};
