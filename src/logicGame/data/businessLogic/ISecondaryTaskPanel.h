#pragma once

// What the board model reads of the level's secondary-task panel: whether it offers its refresh,
// which it does once the secondary task's award has been delivered (or no cell could take it).
// The level screen registers its panel with ChestHelper while the panel exists.
class ISecondaryTaskPanel {
  public:
    virtual ~ISecondaryTaskPanel() = default;
    virtual bool isRefreshView() const = 0;
};
