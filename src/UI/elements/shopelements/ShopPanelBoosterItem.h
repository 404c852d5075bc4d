#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UI/elements/BaseButton.h"
#include "UI/elements/HintCarrier.h"
#include "managers/StoreBuys.h"
#include "platform/display/DisplayObjectContainer.h"

class BoosterInFrame;
class BuyBoosterButton;
class ProportionTextField;

// One booster of the shop: its picture and count, its name and what it does, and a price button per
// pack of it, smallest pack first. A booster not yet opened shows greyed and sells nothing, and says
// so in its hint. One row of the tab may carry the free booster of the day, given for an invitation.
class ShopPanelBoosterItem : public platform::DisplayObjectContainer, public HintCarrier {
  public:
    static constexpr const char* BACKGROUND = "shop_panel_booster_item_bg";
    static constexpr float FREE_SCALE = 0.8f;
    // What the friend picker calls back with once the invitations went out: the list of the
    // receivers' ids on the game server (empty for friends who do not play yet).
    using OnSendRequest = std::function<void(const nlohmann::json& receivers)>;

    explicit ShopPanelBoosterItem(int boosterId);

    // The free booster's button under the picture, in the look the player's `bonusBooster` gives.
    void addBtnFree();
    // The count the player holds now.
    void updateBooster();
    void destroyItem() { dispose(); }

    int boosterId() const { return _boosterId; }
    bool opened() const { return _opened; }
    BoosterInFrame* frame() const { return _frame; }
    ProportionTextField* titleField() const { return _title; }
    const std::vector<BuyBoosterButton*>& buyButtons() const { return _buy; }
    // nullptr on a row without the free booster.
    BaseButton* freeButton() const { return _free; }

    const char* typeName() const override { return "ShopPanelBoosterItem"; }

  protected:
    void onDispose() override;

  private:
    void onFree();
    void showFreeTaken(bool greyed);

    int _boosterId;
    bool _opened;
    float _rowHeight = 190;
    BoosterInFrame* _frame = nullptr;
    ProportionTextField* _title = nullptr;
    std::vector<BuyBoosterButton*> _buy;
    BaseButton* _free = nullptr;
};
