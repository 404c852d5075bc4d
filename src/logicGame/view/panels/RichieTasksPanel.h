#pragma once
#include "logicGame/view/panels/NencyTasksPanel.h"

// The secondary task panel of a level: one extra target and its award.
class RichieTasksPanel : public NencyTasksPanel {
  public:
    const char* typeName() const override { return "RichieTasksPanel"; }
};
