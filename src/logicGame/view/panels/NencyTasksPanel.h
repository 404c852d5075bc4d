#pragma once
#include <optional>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Geometry.h"

// The main task panel of a level: the level's targets with their counts. Until the task panels
// are built the side panel holds none, and these answers are those of a panel without items.
class NencyTasksPanel : public platform::DisplayObjectContainer {
  public:
    // Adds to the count of the target's item; a target without an item is ignored.
    virtual void updateCounter(int /*targetId*/, int /*n*/) {}
    virtual void setCounter(int /*targetId*/, int /*value*/) {}
    // The count the panel holds for a target, 0 without an item.
    virtual int getItemCount(int /*targetId*/) const { return 0; }
    // The screen position of the target's open item.
    virtual std::optional<platform::Point> getItemCoords(int /*targetId*/) { return std::nullopt; }
    virtual bool isAllComplete() const { return false; }
    virtual void relocaleView() {}
    virtual void destroyPanel() { dispose(); }

    const char* typeName() const override { return "NencyTasksPanel"; }
};
