#pragma once
#include "UI/elements/WindowTaskItem.h"

// A target as the level asks it, before play: its need alone ("500 points" for the score), no badge.
class TaskPanelItem : public WindowTaskItem {
  public:
    using WindowTaskItem::WindowTaskItem;

    std::string counterText() const override;

    const char* typeName() const override { return "TaskPanelItem"; }

  protected:
    void addCheck() override {}
};
