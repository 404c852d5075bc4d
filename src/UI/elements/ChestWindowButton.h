#pragma once
#include <functional>

#include "UI/elements/BaseButton.h"

namespace platform {
class DisplayObjectContainer;
class Image;
}  // namespace platform

// One of the daily chest's three chests. A tap hands the chest to its owner, which decides whether it
// becomes the chosen one (a halo behind it). Opened, it shows the open chest and its prize under it;
// the player's own prize also gets a brighter halo and a cheer.
class ChestWindowButton : public BaseButton {
  public:
    using OnChoose = std::function<void(ChestWindowButton*)>;

    static inline const Skin SKIN_CLOSED{"finish_lv_star_chest_closed"};
    static inline const Skin SKIN_OPENED{"finish_lv_star_chest"};
    static constexpr const char* HALO = "chest_ghost";
    static constexpr const char* HALO_OPENED = "chest_ghost_opened";
    static constexpr const char* PRIZE_PICTURE = "coins_icon_4";
    static constexpr float PRIZE_PICTURE_SCALE = 0.8f;
    static constexpr const char* CLICK_SOUND = "ClickSunduk";
    static constexpr const char* MINE_SOUND = "ClickSundukPopUpPozdravlyaem";
    static constexpr const char* OTHER_SOUND = "ClickPopUpKupit";

    explicit ChestWindowButton(OnChoose onChoose);

    bool selected() const { return _selected; }
    void setSelected(bool selected);
    void setOpened(int prize, bool mine = false);
    bool opened() const { return _opened; }
    bool mine() const { return _mine; }
    int prize() const { return _prize; }
    // The chosen chest's halo, the won chest's halo and the prize under an open chest; null when absent.
    platform::Image* halo() const { return _halo; }
    platform::Image* openedHalo() const { return _openedHalo; }
    platform::DisplayObjectContainer* prizeRow() const { return _prizeRow; }

    const char* typeName() const override { return "ChestWindowButton"; }

  protected:
    void onCallback() override;
    void onDispose() override;

  private:
    // A picture centred behind the chest's face.
    platform::Image* addBehind(const char* texture);

    OnChoose _onChoose;
    platform::Image* _halo = nullptr;
    platform::Image* _openedHalo = nullptr;
    platform::DisplayObjectContainer* _prizeRow = nullptr;
    bool _selected = false;
    bool _opened = false;
    bool _mine = false;
    int _prize = 0;
};
