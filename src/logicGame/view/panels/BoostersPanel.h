#pragma once
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/display/DisplayObjectContainer.h"

class BoosterItem;

// The booster buttons of the level screen, one per booster the player record counts, in id order.
// A tap on an opened button chooses that booster and opens its confirm bar; with none of it left it
// opens the shop on its boosters tab; the old man with nothing on the board to set off only says so.
// The counts follow the player record.
class BoostersPanel : public platform::DisplayObjectContainer {
  public:
    BoostersPanel();
    ~BoostersPanel() override;

    // Lays the buttons out in the band beyond the board; the phone form places them.
    virtual void updateView() {}
    // Closes an open confirm bar, ends the booster lent for the level, destroys the buttons, then
    // the panel leaves its parent and is freed.
    void destroyPanel();

    const std::vector<BoosterItem*>& items() const { return _items; }
    BoosterItem* item(int boosterId) const;

    const char* typeName() const override { return "BoostersPanel"; }

  protected:
    void onDispose() override;

  private:
    void onItemClick(int boosterId);
    void choose(int boosterId);
    void updateBoosters();

    std::vector<BoosterItem*> _items;
    platform::Subscription _boostersUpdate;
};
