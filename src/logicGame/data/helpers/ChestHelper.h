#pragma once

class ISecondaryTaskPanel;

// The chest gate and the count of chests destroyed in a play. The gate opens when the secondary
// task is complete and lets exactly one chest into the board; each destroyed chest is one draw of
// a prize when the level is won.
class ChestHelper {
  public:
    // The gate is open, the level has prizes and the secondary-task panel offers its refresh.
    static bool canAddChest();
    // The level record's "random_chest" list is not empty.
    static bool chestAvailable();

    static bool canAdd() { return _canAdd; }
    static void setCanAdd(bool open) { _canAdd = open; }
    // A chest was placed: the gate closes.
    static void addChest() { _canAdd = false; }
    static void deleteOneChest() { ++_chestCounter; }
    static int chestCounter() { return _chestCounter; }
    static void setChestCounter(int n) { _chestCounter = n; }
    // A prize id 0 to 6 drawn over "random_chest", or -1 when the list is empty or the draw selects
    // no entry.
    static int getChestAward();

    // Gate closed, counter 0; at set-up and when a play ends.
    static void destroy();

    // The panel whose refresh the gate waits for; none while the level has no such panel.
    static void setSecondaryTaskPanel(const ISecondaryTaskPanel* panel) { _panel = panel; }
    static const ISecondaryTaskPanel* secondaryTaskPanel() { return _panel; }

  private:
    static inline bool _canAdd = false;
    static inline int _chestCounter = 0;
    static inline const ISecondaryTaskPanel* _panel = nullptr;
};
