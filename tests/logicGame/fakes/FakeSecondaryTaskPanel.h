#pragma once
#include "logicGame/data/businessLogic/ISecondaryTaskPanel.h"
#include "logicGame/data/helpers/ChestHelper.h"

// Stands for the level's secondary-task panel: registered with the chest gate while it lives, and
// showing its refresh when the test says so.
class FakeSecondaryTaskPanel : public ISecondaryTaskPanel {
  public:
    FakeSecondaryTaskPanel() { ChestHelper::setSecondaryTaskPanel(this); }
    ~FakeSecondaryTaskPanel() override {
        if (ChestHelper::secondaryTaskPanel() == this) ChestHelper::setSecondaryTaskPanel(nullptr);
    }
    FakeSecondaryTaskPanel(const FakeSecondaryTaskPanel&) = delete;
    FakeSecondaryTaskPanel& operator=(const FakeSecondaryTaskPanel&) = delete;

    bool isRefreshView() const override { return refresh; }
    bool refresh = false;
};
