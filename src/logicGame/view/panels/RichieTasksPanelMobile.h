#pragma once
#include "logicGame/view/panels/RichieTasksPanel.h"

// The secondary task panel of the phone game, the only form the level screen makes.
class RichieTasksPanelMobile : public RichieTasksPanel {
  public:
    using RichieTasksPanel::RichieTasksPanel;

    const char* typeName() const override { return "RichieTasksPanelMobile"; }

  protected:
    std::unique_ptr<TaskItem> makeItem(int targetId, int need) override;
};
