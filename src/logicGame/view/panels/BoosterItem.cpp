/*
 * Builds a booster button from the player record and swaps its plate between count and plus as the
 * count changes; its size is taken once, at the end of construction, so that a layout can scale
 * from fixed numbers.
 */
#include "logicGame/view/panels/BoosterItem.h"

#include "Match3.h"
#include "netuser/User.h"

BoosterItem::BoosterItem(int boosterId, std::function<void()> onClick)
    : BoosterInFrame(boosterId, std::move(onClick), Match3::user().isBoosterOpened(boosterId), 1, PLATE_X,
                     PLATE_Y, PLATE_SCALE) {
    tutorKeys = {"31_0_" + std::to_string(boosterId)};
    setName("booster_item_" + std::to_string(boosterId));
    updateBooster();
    // Measured with the count shown, which the plate holds whatever it shows.
    const platform::Rect b = bounds(this);
    _originalWidth = b.width;
    _originalHeight = b.height;
    _origin = {b.x, b.y};
}

void BoosterItem::updateBooster() {
    // A count below zero shows the plus too.
    const int count = Match3::user().boosterCount(boosterId());
    if (count > 0) {
        addCounter();
        setCounterValue(std::to_string(count));
    } else {
        addPlus();
    }
}
