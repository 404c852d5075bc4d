#pragma once
#include "logicGame/view/panels/NencyTasksPanel.h"

// The main task panel of the phone game, the only form the level screen makes.
class NencyTasksPanelMobile : public NencyTasksPanel {
  public:
    using NencyTasksPanel::NencyTasksPanel;

    const char* typeName() const override { return "NencyTasksPanelMobile"; }

  protected:
    std::unique_ptr<TaskItem> makeItem(int targetId, int need) override;
};
